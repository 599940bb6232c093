#pragma once
// The executed and normative graph windows behind the train step's
// connection to the graphs: the threads, the day change of the executed
// sheet and its archive, both time lines, the erasing of the drawing layer
// and the picture files written with the state.
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "railway/state/train_graphs.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace graphs {

class SvyazGrafikov final : public railway::ITrainGraphs {
public:
    SvyazGrafikov(TForm_GID& gid, TForm_GDP& gdp) : gid_(gid), gdp_(gdp) {}

    void ArhivGID() override { gid_.ArhivGID(); }
    // Mode 0 (the whole sheet, for a new start date) as well as 1 and 2.
    void RisPustGID(int mode) override { gid_.RisPustGID(mode); }
    void Ris_Nit_GID(railway::TRec_Poezd& t, int put, int stanz, int svob) override {
        gid_.Ris_Nit_GID(t, put, stanz, svob);
    }
    // The normative graph's line first, then the executed graph's.
    void LiniyaVremeni(int x) override {
        gdp_.LiniyaVremeni(x);
        gid_.LiniyaVremeni(x);
    }
    void ClearPGD() override { gid_.ClearPGD(); }
    std::vector<railway::OtkazZapisi> Zapis_GID() override { return Otkazy({gid_.Zapis_GID()}); }
    // At close: "GDP.bmp" when it does not exist yet, "PGD.bmp" always.
    std::vector<railway::OtkazZapisi> Zapis_Pri_Zakritii(bool) override {
        auto gdp = gdp_.Zapis_GDP_Esli_Net();
        return Otkazy({std::move(gdp), gid_.Zapis_PGD()});
    }

private:
    static std::vector<railway::OtkazZapisi> Otkazy(std::initializer_list<std::optional<railway::OtkazZapisi>> z) {
        std::vector<railway::OtkazZapisi> r;
        for (const auto& o : z)
            if (o) r.push_back(*o);
        return r;
    }

    TForm_GID& gid_;
    TForm_GDP& gdp_;
};

}  // namespace graphs
