#pragma once
// What the train step hands to the train graphs: the executed-movement
// graph (the threads of the trains and the day change of its sheet) and the
// speed charts (one band per moving train, its pixels of every second and
// its information line).  The graph windows implement it; until they are
// connected the null implementation does nothing.
//
// Bands are numbered from 1 in the order of the train list among the
// records of kinds 1 to 5.
#include "railway/common/no_qt.h"

#include "railway/model/model.h"
#include "railway/common/write_failure.h"

#include <vector>

namespace railway {

class ITrainGraphs {
public:
    virtual ~ITrainGraphs() = default;

    // 00:00:00.0: the day's executed graph is archived when the settings ask
    // for it (the daily copies).
    virtual void ArhivGID() {}
    // Clears the executed graph's sheet for the new day: mode 1 from its
    // start to the 21-hour mark (at midnight), mode 2 the rest (at 03:00);
    // mode 0 the whole sheet, drawn empty for the date a fresh run starts
    // on (the start-date dialog).
    virtual void RisPustGID(int /*mode*/) {}

    // Every step, after the column of the speed charts has advanced: scrolls
    // the charts when the column has reached their right edge, moving the
    // column back by as much.
    virtual void SdvigGrafSkorost(int& /*koord_graf_skor*/) {}
    // A band for the moving train just put at the end of the train list.
    virtual void Dob_setki_poezda() {}
    // Removes the band of a train that is still in the list with its kind 1-5.
    virtual void Ubr_setku_poezda(const TRec_Poezd& /*t*/) {}
    // The train's three pixels of this second in its band: its current
    // limit lim (dm/s), its speed and the aspect ahead from its free-block
    // count z.
    virtual void TochkiSkorosti(int /*band*/, const TRec_Poezd& /*t*/, int /*lim*/, int /*z*/) {}
    // The train's information line in its band (every whole second).
    virtual void InfoStroka(int /*band*/, const TRec_Poezd& /*t*/) {}

    // The train's thread on the executed graph after its second: put the
    // track code and stanz the station of its head section (0 when the head
    // is on no station track), svob its free-block count.  May arm the
    // passing report of the train.
    virtual void Ris_Nit_GID(TRec_Poezd& /*t*/, int /*put*/, int /*stanz*/, int /*svob*/) {}

    // Every ten simulated seconds: both graph windows put their time line at
    // x (the sheet's x of the current time, before their scroll position).
    virtual void LiniyaVremeni(int /*x*/) {}
    // Every five simulated minutes: the old part of the drawing layer is
    // erased.
    virtual void ClearPGD() {}

    // The graph pictures kept across runs: "GID.bmp" with every save of the
    // state to disk; at the program's close "Speed.bmp" when trains exist,
    // "GDP.bmp" when that file does not exist yet and "PGD.bmp" always.
    // Each gives the files it could not write, with the reasons.
    virtual std::vector<OtkazZapisi> Zapis_GID() { return {}; }
    virtual std::vector<OtkazZapisi> Zapis_Pri_Zakritii(bool /*est_poezda*/) { return {}; }
};

class NullTrainGraphs final : public ITrainGraphs {};

// Hands every call to each of the graphs it holds, in order: the
// executed and normative graphs and the speed charts are separate windows
// behind one connection of the train step.
class TrainGraphsFanout final : public ITrainGraphs {
public:
    std::vector<ITrainGraphs*> graphs;

    void ArhivGID() override { for (auto* g : graphs) g->ArhivGID(); }
    void RisPustGID(int mode) override { for (auto* g : graphs) g->RisPustGID(mode); }
    void SdvigGrafSkorost(int& k) override { for (auto* g : graphs) g->SdvigGrafSkorost(k); }
    void Dob_setki_poezda() override { for (auto* g : graphs) g->Dob_setki_poezda(); }
    void Ubr_setku_poezda(const TRec_Poezd& t) override { for (auto* g : graphs) g->Ubr_setku_poezda(t); }
    void TochkiSkorosti(int band, const TRec_Poezd& t, int lim, int z) override {
        for (auto* g : graphs) g->TochkiSkorosti(band, t, lim, z);
    }
    void InfoStroka(int band, const TRec_Poezd& t) override { for (auto* g : graphs) g->InfoStroka(band, t); }
    void Ris_Nit_GID(TRec_Poezd& t, int put, int stanz, int svob) override {
        for (auto* g : graphs) g->Ris_Nit_GID(t, put, stanz, svob);
    }
    void LiniyaVremeni(int x) override { for (auto* g : graphs) g->LiniyaVremeni(x); }
    void ClearPGD() override { for (auto* g : graphs) g->ClearPGD(); }
    std::vector<OtkazZapisi> Zapis_GID() override {
        return Vse([](ITrainGraphs& g) { return g.Zapis_GID(); });
    }
    std::vector<OtkazZapisi> Zapis_Pri_Zakritii(bool est) override {
        return Vse([est](ITrainGraphs& g) { return g.Zapis_Pri_Zakritii(est); });
    }

private:
    // The failures of all the graphs, in their order.
    template <class F>
    std::vector<OtkazZapisi> Vse(F zapis) {
        std::vector<OtkazZapisi> r;
        for (auto* g : graphs)
            for (OtkazZapisi& o : zapis(*g)) r.push_back(std::move(o));
        return r;
    }
};

}  // namespace railway
