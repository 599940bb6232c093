#include "railway/section/track_names.h"

namespace railway {

std::string Put_Str(IDialogs& dialogs, int kod, std::string_view shablon) {
    static constexpr std::string_view kShablony[] = {"с *-го", "на *-й", "*-й", "по *-му"};
    bool known = shablon.empty();
    for (std::string_view s : kShablony) known = known || s == shablon;
    if (!known) {
        BoxRequest box;
        box.text = "Неверный параметр \"" + std::string(shablon) + "\"";
        box.caption = "Ошибка";
        box.icon = BoxIcon::Error;
        box.systemModal = true;
        dialogs.Show(box);
        return {};
    }
    const std::size_t star = shablon.find('*');
    const std::string_view before = star == std::string_view::npos ? shablon : shablon.substr(0, star);
    const std::string_view after = star == std::string_view::npos ? std::string_view{} : shablon.substr(star + 1);
    std::string r(before);
    if (shablon.starts_with("с") && (kod == 2 || kod == 102)) r.insert(std::string_view("с").size(), "о");
    if (kod >= 1 && kod <= 100) {
        r += kod == 1 ? std::string("I") : std::to_string(kod);
        r += after;
    } else if (kod == 101) {
        r += "IА";
    } else if (kod > 101) {
        r += std::to_string(kod - 100) + "А";
    }
    if (!shablon.empty()) r += after == "-й" ? " путь" : " пути";
    return r;
}

std::uint16_t Konv_Put_Sekz(const Model& m, int stanz, int kod) {
    const DataFile& d = m.Data;
    const std::size_t row = NaitiStrokuPut(d, [&](std::size_t r) {
        return d.W(r + kPutStanz) == stanz && d.W(r + kPutKod) == kod;
    });
    return row == 0 ? 0 : d.W(row + kPutSekz);
}

}  // namespace railway
