#include "railway/model/model_digest.h"

namespace railway {

namespace {

void Put(std::string& out, long long v) {
    out += std::to_string(v);
    out += ',';
}

}  // namespace

std::string BuiltListsDigest(const Model& m) {
    std::string s;
    Put(s, m.Oshibka_Dannih);
    Put(s, static_cast<long long>(m.Lamp.Count()));
    Put(s, static_cast<long long>(m.Strel.Count()));
    Put(s, static_cast<long long>(m.Sekziya.Count()));
    Put(s, static_cast<long long>(m.Koord_Lamp.size()));
    Put(s, static_cast<long long>(m.Mig_Sost.size()));
    s += "|st:";
    for (const TRec_Stanz& st : m.Stanz) {
        for (long long v : {0LL + st.Golos, 0LL + st.Est_DSP, 0LL + st.Ost_Chet, 0LL + st.Ost_Nechet,
                            0LL + st.Stoyanka_Pass, 0LL + st.Stoyanka_Gruz})
            Put(s, v);
        for (std::uint8_t p : st.Peregony) Put(s, p);
        s += ';';
    }
    s += "|z:";
    for (const TRec_Zadan_DSP& z : m.Zadan_DSP)
        for (long long v : {0LL + z.Stanz, 0LL + z.Napr, 0LL + z.Pereg}) Put(s, v);
    s += "|str:";
    for (const TRec_Data_Str& r : m.Mas_Data_Str) {
        for (long long v : {0LL + r.Sekz, 0LL + r.Nom_Strel, 0LL + r.Stanz}) Put(s, v);
        for (const auto* l : {&r.Lamp_Obsh, &r.Lamp_Plus, &r.Lamp_Minus}) {
            for (std::uint16_t w : *l) Put(s, w);
            s += ';';
        }
    }
    s += "|gr:";
    for (const TRec_Gr_Str& g : m.Mas_Gr_Str)
        for (long long v : {0LL + g.Vid, 0LL + g.s1, 0LL + g.s2, 0LL + g.s3}) Put(s, v);
    s += "|p:";
    for (const TRec_Peregon& p : m.Pereg)
        for (long long v : {0LL + p.Lamp_Napr0, 0LL + p.Lamp_Napr1, 0LL + p.Lamp_Perv, 0LL + p.Lamp_Posl,
                            0LL + p.Sekz_Perv, 0LL + p.Sekz_Posl})
            Put(s, v);
    s += "|q:";
    for (const TOchered_Form& q : m.Ocheredi)
        for (long long v : {0LL + q.Stanz, 0LL + q.Napr, 0LL + q.Sekz_Vhoda, 0LL + q.Tip_Ocheredi}) Put(s, v);
    return s;
}

}  // namespace railway
