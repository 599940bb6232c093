#include "railway/model/data_file.h"

#include "railway/common/texts.h"

namespace railway {

std::string_view BlockName(Block b) {
    static constexpr std::string_view kNames[kBlockCount] = {
        "Data_Graph_Fragm",  "Data_Graph_Vid",    "Data_Graph_Peregon", "Data_Graph_Lamp",  "Data_Sekz",
        "Data_Stanz",        "Data_Gorl_Stanz",   "Data_Put",           "Data_Str",         "Data_Gr_Str",
        "Data_Mig_Lamp",     "Data_Marsh_P",      "Data_Marsh_M",       "Data_Zakr_Sv",     "Data_Sl_Sekz",
        "Data_Ost_Lok",      "Data_Prov_Torm",    "Data_Graf_Pass_Ch",  "Data_Graf_Pass_N", "Data_Graf_Gruz_Ch",
        "Data_Graf_Gruz_N",  "Data_Podhod_Form",  "Data_Num_Poezd",     "Data_Plan_Form",   "Data_Stanz_Name",
    };
    return kNames[static_cast<std::size_t>(b)];
}

std::string Nazv_Stanz(const DataFile& d, long long s, int form) {
    if (s < 1 || static_cast<unsigned long long>(s) > d.Mas_Stanz_Name.size()) return {};
    return NameForm(d.Mas_Stanz_Name[static_cast<std::size_t>(s - 1)], form);
}

}  // namespace railway
