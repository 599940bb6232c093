#include "railway/state/messages.h"

#include "railway/state/pace.h"

#include <cstdio>

namespace railway {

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

}  // namespace railway
