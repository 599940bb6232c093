#include "railway/state/messages.h"

#include "railway/common/texts.h"
#include "railway/state/pace.h"

#include <cstdio>

namespace railway {

namespace {

// No voice folder holds more recordings than this; the search stops there
// even when every file seems to exist.
constexpr int kMaxGolosov = 99;

int Golos(const Sim& sim, int n) {
    if (n <= 0 || !sim.M.Stanz.Has(n)) return 0;
    const int g = sim.M.Stanz.GetItem(n).Golos;
    return g == 1 || g == 2 ? g : 0;
}

}  // namespace

std::string Hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFFu);
    return buf;
}

BoxRequest ErrorBox(std::string text, std::string caption) {
    BoxRequest box;
    box.text = std::move(text);
    box.caption = std::move(caption);
    box.icon = BoxIcon::Error;
    box.systemModal = true;
    return box;
}

void PauseAndShowError(Sim& sim, std::string text, std::string caption) {
    sim.S.pause->Pause();
    sim.S.dialogs->Show(ErrorBox(std::move(text), std::move(caption)));
}

bool PokazatDispetcheru(Sim& sim, BoxRequest box) {
    PaceReal(sim);
    box.stepsRunUnder = true;
    return sim.S.dialogs->Show(box);
}

void Otkaz_Dispetcheru(Sim& sim, std::string text) { PokazatDispetcheru(sim, ErrorBox(std::move(text), "Ошибка!")); }

std::string GolosDSP(Sim& sim, int n) {
    const int g = Golos(sim, n);
    if (g == 0) return {};
    std::string papka = "Sound/";
    if (n < 10) papka += "0";
    papka += std::to_string(n) + (g == 1 ? "/woman/disp" : "/man/disp");
    int est = 0;
    while (est < kMaxGolosov && sim.S.sound->FileExists(papka + std::to_string(est + 1) + ".wav")) ++est;
    if (est == 0) return {};
    return papka + std::to_string(sim.Random(est) + 1) + ".wav";
}

std::uint8_t Soobsh_Disp(Sim& sim, const std::string& text, int istochnik, int dialog, int zvuk) {
    // The dispatcher reads every message at normal speed.
    PaceReal(sim);

    ISound& sound = *sim.S.sound;
    if (sound.WaveOutDevices() != 0 && (zvuk == kZvukSoobsh || zvuk == kZvukOshibka)) {
        std::string fail = zvuk == kZvukOshibka ? "Sound/Err.wav" : "Sound/Msg.wav";
        if (zvuk == kZvukSoobsh && sim.CheckBox_Golos && istochnik >= 1 && istochnik <= 199) {
            std::string golos = GolosDSP(sim, istochnik % 100);
            if (!golos.empty()) fail = std::move(golos);
        }
        sound.Play(fail);
    }

    std::string polnyi = text;
    if (istochnik >= 1 && istochnik <= 99) {
        polnyi = "Диспетчер, " + text;
    } else if (istochnik >= kIstochnikDSP && istochnik <= 199) {
        const int n = istochnik - kIstochnikDSP;
        const int g = Golos(sim, n);
        if (g == 1) polnyi = "Диспетчер, дежурная " + Nazv_Stanz(sim.M.Data, n, 0) + text;
        if (g == 2) polnyi = "Диспетчер, дежурный " + Nazv_Stanz(sim.M.Data, n, 0) + text;
    }

    std::uint8_t otvet = 0;
    const bool pokazano = dialog >= kDialogInfo && dialog <= kDialogDaNet;
    if (pokazano) {
        BoxRequest box;
        box.text = polnyi;
        box.caption = istochnik == kIstochnikRaciya ? "Рация" : "Селектор";
        box.systemModal = true;
        box.defaultDesktopOnly = sim.Dva_Monitora != 0;
        switch (dialog) {
            case kDialogInfo:
                box.buttons = BoxButtons::Ok;
                box.icon = zvuk == kZvukOshibka ? BoxIcon::Error : BoxIcon::Information;
                PokazatDispetcheru(sim, box);
                break;
            case kDialogOkCancel:
                box.buttons = BoxButtons::OkCancel;
                box.icon = BoxIcon::Information;
                otvet = PokazatDispetcheru(sim, box) ? 1 : 0;
                break;
            default:
                box.buttons = BoxButtons::YesNo;
                box.icon = BoxIcon::Question;
                otvet = PokazatDispetcheru(sim, box) ? 1 : 0;
                break;
        }
    }

    if (sim.ZadanDSP) {
        if (pokazano)
            sim.ZadanDSP->ZakritDlyaSoobsheniya();
        else
            sim.ZadanDSP->Zakrit();
    }
    return otvet;
}

}  // namespace railway
