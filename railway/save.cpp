#include "railway/save.h"

#include "railway/clock.h"
#include "railway/files.h"
#include "railway/messages.h"
#include "railway/queues.h"
#include "railway/texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace railway {

namespace fs = std::filesystem;

namespace {

// The block tag: the block number in decimal after as many "-" as make 16.
std::string Teg(int block) {
    const std::string n = std::to_string(block);
    return std::string(16 - n.size(), '-') + n;
}

// Writes into a buffer sized once for the whole file (its length is known
// before the first byte).
class Pisatel {
public:
    explicit Pisatel(std::size_t size) : s_(size, '\0') {}
    void Blok(int n) {
        const std::string t = Teg(n);
        std::memcpy(&s_[pos_], t.data(), 16);
        pos_ += 16;
    }
    void Zapolnit() {
        const std::size_t end = (pos_ + 15) / 16 * 16;
        std::memset(&s_[pos_], 0xFF, end - pos_);
        pos_ = end;
    }
    void B(unsigned v) { s_[pos_++] = static_cast<char>(v & 0xFF); }
    void W(unsigned v) {
        B(v >> 8);
        B(v);
    }
    void D(std::uint32_t v) {
        W(v >> 16);
        W(v & 0xFFFF);
    }
    void Nuli(int n) { pos_ += static_cast<std::size_t>(n); }  // the buffer starts as zeros
    std::string& Str() {
        s_.resize(pos_);
        return s_;
    }

private:
    std::string s_;
    std::size_t pos_ = 0;
};

// A block's length in the file: its tag, its data and the fill.
constexpr std::size_t DlinaBloka(std::size_t data) { return 16 + (data + 15) / 16 * 16; }

class Chitatel {
public:
    explicit Chitatel(std::string_view b) : b_(b) {}
    // Reading past the end gives zeros; the position still advances, so
    // the check after the block finds it.
    unsigned B() {
        const unsigned v = pos_ < b_.size() ? static_cast<unsigned char>(b_[pos_]) : 0u;
        ++pos_;
        return v;
    }
    unsigned W() {
        const unsigned hi = B();
        return (hi << 8) | B();
    }
    std::uint32_t D() {
        const std::uint32_t hi = W();
        return (hi << 16) | W();
    }
    void Propustit(std::size_t n) { pos_ += n; }
    void KZapolneniyu() { pos_ = (pos_ + 15) / 16 * 16; }
    bool ZaKoncom() const { return pos_ > b_.size(); }
    std::size_t Poz() const { return pos_; }
    // Fixed-size parts are not read byte by byte once the data has ended.
    bool Est(std::size_t n) const { return pos_ <= b_.size() && b_.size() - pos_ >= n; }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
};

std::uint8_t U8(unsigned v) { return static_cast<std::uint8_t>(v); }
std::uint16_t U16(unsigned v) { return static_cast<std::uint16_t>(v); }

std::uint8_t UpakSekz(const TRec_Sekziya& s) {
    return static_cast<std::uint8_t>((s.Sost & 0x03) | (s.Napr == 1 ? 0x04 : 0) | (s.Manevr == 1 ? 0x08 : 0) |
                                     (s.Zanyata == 1 ? 0x10 : 0));
}

void ZapisatPoezd(Pisatel& w, const TRec_Poezd& t) {
    w.B(t.Vid);
    w.B(t.Napr);
    w.W(t.Dlina);
    w.B(t.Ves);
    w.B(t.Tip);
    w.W(t.Nomer);
    w.B(t.St_Otpr);
    w.B(t.St_Nazn);
    w.W(t.Ojidanie);
    w.W(t.Vrem_Podhoda);
    w.B(t.Sek_Obnovl);
    w.B(t.Sost_Podhoda);
    w.W(t.Vrem_Stoyanki);
    w.B(t.Nom_Ocheredi);
    w.B(t.Poz_v_Ocheredi);
    w.Nuli(3);
    w.B(t.Faza);
    w.W(t.Sekz_Gol);
    w.W(t.Sekz_Hv);
    w.W(t.Do_Konca_Gol);
    w.W(t.Do_Konca_Hv);
    w.D(static_cast<std::uint32_t>(t.Polog));
    w.W(t.Skor);
    w.W(t.Skor_Max);
    w.W(t.Skor_Cel);
    w.B(t.Uskor);
    w.B(t.Uskor_Max);
    w.B(t.Torm_Max);
    w.B(t.Shag_Uskor);
    w.B(t.Shag_Torm);
    w.B(t.Zapas_Torm);
    w.B(t.Rejim);
    w.Nuli(1);
    w.B(t.Zapas_Par);
    w.B(t.Ogr_Par);
    w.W(t.Zapas_Skor);
    w.W(t.Ogr_Pred);
    w.W(t.Treb_Stoyanka);
    w.W(t.Stoyanka);
    w.B(t.Zaderjka);
    w.B(t.GID_Minut);
    w.B(t.GID_Metka);
    w.B(t.GID_Sost);
    w.W(t.GID_X);
    w.W(t.GID_Y);
    w.B(t.Dokl_Taimer);
    w.B(t.Dokl_Min);
    w.B(t.Dokl_Vid);
    w.B(t.Vozrast);
    w.W(t.Do_Ostanovki);
    w.Nuli(2);
    w.B(t.St_Ostanovki);
    w.Nuli(3);
}

TRec_Poezd ChitatPoezd(Chitatel& r) {
    TRec_Poezd t;
    t.Vid = U8(r.B());
    t.Napr = U8(r.B());
    t.Dlina = U16(r.W());
    t.Ves = U8(r.B());
    t.Tip = U8(r.B());
    t.Nomer = U16(r.W());
    t.St_Otpr = U8(r.B());
    t.St_Nazn = U8(r.B());
    t.Ojidanie = U16(r.W());
    t.Vrem_Podhoda = U16(r.W());
    t.Sek_Obnovl = U8(r.B());
    t.Sost_Podhoda = U8(r.B());
    t.Vrem_Stoyanki = U16(r.W());
    t.Nom_Ocheredi = U8(r.B());
    t.Poz_v_Ocheredi = U8(r.B());
    r.Propustit(3);
    t.Faza = U8(r.B());
    t.Sekz_Gol = U16(r.W());
    t.Sekz_Hv = U16(r.W());
    t.Do_Konca_Gol = U16(r.W());
    t.Do_Konca_Hv = U16(r.W());
    t.Polog = static_cast<std::int32_t>(r.D());
    t.Skor = U16(r.W());
    t.Skor_Max = U16(r.W());
    t.Skor_Cel = U16(r.W());
    t.Uskor = U8(r.B());
    t.Uskor_Max = U8(r.B());
    t.Torm_Max = U8(r.B());
    t.Shag_Uskor = U8(r.B());
    t.Shag_Torm = U8(r.B());
    t.Zapas_Torm = U8(r.B());
    t.Rejim = U8(r.B());
    r.Propustit(1);
    t.Zapas_Par = U8(r.B());
    t.Ogr_Par = U8(r.B());
    t.Zapas_Skor = U16(r.W());
    t.Ogr_Pred = U16(r.W());
    t.Treb_Stoyanka = U16(r.W());
    t.Stoyanka = U16(r.W());
    t.Zaderjka = U8(r.B());
    t.GID_Minut = U8(r.B());
    t.GID_Metka = U8(r.B());
    t.GID_Sost = U8(r.B());
    t.GID_X = U16(r.W());
    t.GID_Y = U16(r.W());
    t.Dokl_Taimer = U8(r.B());
    t.Dokl_Min = U8(r.B());
    t.Dokl_Vid = U8(r.B());
    t.Vozrast = U8(r.B());
    t.Do_Ostanovki = U16(r.W());
    r.Propustit(2);
    t.St_Ostanovki = U8(r.B());
    r.Propustit(3);
    return t;
}

// The records of the train list that are saved: all but one that has left
// the line while a walk over the list is still open.
template <class F>
void ZhivyePoezda(const TPoezd& p, F f) {
    for (std::size_t i = 0; i < p.Count(); ++i) {
        const TRec_Poezd& t = p.GetItem(static_cast<long long>(i));
        if (t.Vid != kVidUdalen) f(t);
    }
}

std::size_t KolPoezdov(const TPoezd& p) {
    std::size_t n = 0;
    ZhivyePoezda(p, [&](const TRec_Poezd&) { ++n; });
    return n;
}

void ZapolnitZagolovok(Sim& sim) {
    auto& z = sim.Sohr.Sohr_Zagol;
    const SimClock& c = sim.Clock;
    z[0] = U8(kVersiya >> 8);
    z[1] = U8(kVersiya);
    z[2] = U8(c.Chas);
    z[3] = U8(c.Min);
    z[4] = U8(c.Sek);
    z[5] = U8(c.Desyat_Sek);
    z[6] = U8(c.Den);
    z[7] = U8(c.Mesyac);
    z[8] = sim.Nom_Vibr_Stanz;
    z[9] = U8(sim.Vibor.Vremya_Vibora);
    z[10] = U8(sim.Vibor.Faza_Vibora);
    z[11] = sim.Mig_Vkl;
    z[12] = U8(c.Sch_Mig);
    z[13] = U8(static_cast<unsigned>(c.Koord_Graf_Skor) >> 8);
    z[14] = U8(c.Koord_Graf_Skor);
    z[15] = U8(sim.M.Ust_Marsh.size());
    z[16] = U8(KolPoezdov(sim.M.Poezd));
    z[17] = U8(sim.M.Komandi.size());
    z[18] = sim.Nom_Prikaza;
    NastroikiVZagolovok(sim);
}

int VPredelah(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

void PokazatOshibkuChteniya(Sim& sim, RezultatChteniya r) {
    sim.S.dialogs->Show(ErrorBox(r == RezultatChteniya::DrugayaVersiya ? kTekstDrugayaVersiya : kTekstNevernFormat,
                                 "Ошибка!"));
    sim.M.Oshibka_Dannih = 1;
}

std::string ImyaKopii(int k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Save%02d.sav", k);
    return buf;
}

void UdalitTiho(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

void PereimenovatTiho(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    fs::rename(from, to, ec);
}

// The previous "Save.sav" becomes the newest copy while staying in place:
// a second name for the same file, or a copy where the file system has no
// second names.
void SohranitKopiyu(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    fs::remove(to, ec);
    ec.clear();
    fs::create_hard_link(from, to, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
}

void SinhronizirovatPapku(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// ------------------------------------------------------------------ disk

bool RealDisk::Write(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

fs::path PutFaila(const Sim& sim, std::string_view name) {
    const fs::path dir = sim.Sohr.Papka.empty() ? fs::path(".") : sim.Sohr.Papka;
    if (auto found = FindFileNoCase(dir, name)) return *found;
    return dir / fs::path(std::string(name));
}

bool ZapisatAtomarno(ISaveDisk& disk, const fs::path& target, std::string_view bytes,
                     const std::function<void()>& before_replace) {
    fs::path tmp = target;
    tmp += ".tmp";
    if (!disk.Write(tmp, bytes)) {
        UdalitTiho(tmp);
        return false;
    }
    if (before_replace) before_replace();
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        UdalitTiho(tmp);
        return false;
    }
    SinhronizirovatPapku(target.parent_path());
    return true;
}

// ---------------------------------------------------------------- writer

void NastroikiVZagolovok(Sim& sim) {
    auto& z = sim.Sohr.Sohr_Zagol;
    const NastroikiPodhoda& n = sim.Nastroiki;
    z[19] = n.Avtom_Formir ? 1 : 0;
    z[20] = U8(n.Max_Opozd_Pass);
    z[21] = U8(n.Max_Opozd_Gruz);
    z[22] = U8(n.Sr_Opozd_Pass);
    z[23] = U8(n.Sr_Opozd_Gruz);
    z[24] = U8(n.Avt_Form_Nij);
    z[25] = U8(n.Avt_Form_Sever);
}

void NastroikiIzZagolovka(Sim& sim) {
    const auto& z = sim.Sohr.Sohr_Zagol;
    NastroikiPodhoda& n = sim.Nastroiki;
    n.Avtom_Formir = z[19] != 0;
    n.Max_Opozd_Pass = VPredelah(z[20], 1, 12);
    n.Max_Opozd_Gruz = VPredelah(z[21], 1, 12);
    n.Sr_Opozd_Pass = VPredelah(z[22], 0, 10);
    n.Sr_Opozd_Gruz = VPredelah(z[23], 0, 10);
    n.Avt_Form_Nij = VPredelah(z[24], 0, 10);
    n.Avt_Form_Sever = VPredelah(z[25], 0, 10);
}

std::optional<std::string> SostavitSohr(Sim& sim) {
    Model& m = sim.M;
    ZapolnitZagolovok(sim);
    for (std::size_t i = 0; i < m.Ocheredi.size(); ++i) Zapis_Nomerov(m.Ocheredi[i], i);
    const std::size_t poezda = KolPoezdov(m.Poezd);
    if (m.Ust_Marsh.size() > kMaxZapisei || poezda > kMaxZapisei || m.Komandi.size() > kMaxZapisei)
        return std::nullopt;

    const std::size_t strel = m.Strel.Count() > 0 ? m.Strel.Count() - 1 : 0;
    const std::size_t pereg = m.Pereg.Count() > 0 ? m.Pereg.Count() - 1 : 0;
    const std::size_t stanz = m.Stanz.Count() > 0 ? m.Stanz.Count() - 1 : 0;
    Pisatel w(DlinaBloka(kZagolovokDlina) + DlinaBloka(m.Lamp.Count()) + DlinaBloka(8 * strel) +
              DlinaBloka(m.Sekziya.Count()) + DlinaBloka(8 * pereg) + DlinaBloka(m.Mig_Sost.size()) +
              DlinaBloka(8 * m.Komandi.size()) + DlinaBloka(4 * m.Ust_Marsh.size()) + DlinaBloka(4 * stanz) +
              DlinaBloka(8 * m.Zadan_DSP.Count()) + DlinaBloka(16) + DlinaBloka(kZapisPoezda * poezda));

    w.Blok(1);
    for (std::uint8_t b : sim.Sohr.Sohr_Zagol) w.B(b);
    w.Zapolnit();

    w.Blok(2);
    for (const TRec_Lamp& l : m.Lamp) w.B(l.Sost);
    w.Zapolnit();

    w.Blok(3);
    for (std::size_t i = 1; i < m.Strel.Count(); ++i) {
        const TRec_Strel& s = m.Strel.GetItem(static_cast<long long>(i));
        w.B(s.Polojenie);
        w.B(s.Zapros);
        w.B(s.Taimer);
        w.B(s.Faza);
        w.Nuli(4);
    }
    w.Zapolnit();

    w.Blok(4);
    for (const TRec_Sekziya& s : m.Sekziya) w.B(UpakSekz(s));
    w.Zapolnit();

    w.Blok(5);
    for (std::size_t i = 1; i < m.Pereg.Count(); ++i) {
        const TRec_Peregon& p = m.Pereg.GetItem(static_cast<long long>(i));
        w.B(p.Napr);
        w.B(p.Zapros_Napr);
        w.B(p.Taimer_Napr);
        w.B(p.Faza_Napr);
        w.B(p.Taimer_Zvonka);
        w.B(p.Faza_Zvonka);
        w.Nuli(2);
    }
    w.Zapolnit();

    w.Blok(6);
    for (std::uint8_t b : m.Mig_Sost) w.B(b);
    w.Zapolnit();

    w.Blok(7);
    for (const TKomanda& k : m.Komandi)
        for (unsigned b : {k.Stanz, k.Knopka1, k.Knopka2, k.Kod, k.Zaderjka, k.Faza, k.r0, k.r1}) w.B(b);
    w.Zapolnit();

    w.Blok(8);
    for (const TUst_Marsh& u : m.Ust_Marsh)
        for (unsigned b : {u.Stanz, u.Knopka1, u.Knopka2, u.Kod}) w.B(b);
    w.Zapolnit();

    w.Blok(9);
    for (std::size_t i = 1; i < m.Stanz.Count(); ++i) {
        const TRec_Stanz& s = m.Stanz.GetItem(static_cast<long long>(i));
        w.B(s.Taimer_Razr_Ch);
        w.B(s.Faza_Razr_Ch);
        w.B(s.Taimer_Razr_N);
        w.B(s.Faza_Razr_N);
    }
    w.Zapolnit();

    w.Blok(10);
    for (const TRec_Zadan_DSP& z : m.Zadan_DSP) {
        w.B(z.Put);
        w.B(z.Chetnost);
        w.B(z.Taimer);
        w.B(z.Faza);
        w.B(z.Taimer_Zaprosa);
        w.B(z.Taimer_Avto);
        w.Nuli(2);
    }
    w.Zapolnit();

    w.Blok(11);
    for (std::uint8_t b : m.Osob_Sost) w.B(b);
    w.Zapolnit();

    w.Blok(12);
    ZhivyePoezda(m.Poezd, [&](const TRec_Poezd& t) { ZapisatPoezd(w, t); });
    w.Zapolnit();
    return std::move(w.Str());
}

void RotaciyaKopii(Sim& sim) {
    const fs::path sohr = PutFaila(sim, kFailSohr);
    if (sim.Nastroiki_Faila.Sohr_Kajd) {
        const int n = std::clamp(sim.Nastroiki_Faila.Vsego_Zagr, 1, 99);
        for (int k = n; k >= 2; --k) {
            const fs::path to = PutFaila(sim, ImyaKopii(k));
            UdalitTiho(to);
            PereimenovatTiho(PutFaila(sim, ImyaKopii(k - 1)), to);
        }
        SohranitKopiyu(sohr, PutFaila(sim, ImyaKopii(1)));
    } else {
        SohranitKopiyu(sohr, PutFaila(sim, kFailSohrBak));
    }
}

void Sohr_Sost(Sim& sim, bool to_disk) {
    std::optional<std::string> bytes = SostavitSohr(sim);
    if (!bytes) {
        // The counts of the header cannot hold the state: the last snapshot
        // and "Save.sav" that can be read back stay as they are.
        if (to_disk && !sim.Sohr.Predupr_Skazano) {
            sim.Sohr.Predupr_Skazano = true;
            BoxRequest box;
            box.caption = "Предупреждение";
            box.icon = BoxIcon::Warning;
            box.systemModal = true;
            box.text =
                "Состояние не сохранено: больше 255 установленных маршрутов, поездов или команд. "
                "Файл Save.sav остался от предыдущего сохранения.";
            sim.S.dialogs->Show(box);
        }
        return;
    }
    sim.Sohr.Sohr_Potok.swap(*bytes);
    if (!to_disk || !sim.Sohr.Disk) return;
    const fs::path target = PutFaila(sim, kFailSohr);
    if (!ZapisatAtomarno(*sim.Sohr.Disk, target, sim.Sohr.Sohr_Potok, [&sim] { RotaciyaKopii(sim); }))
        throw OshibkaZapisi("Не удалось записать файл Save.sav");
    sim.Sohr.Predupr_Skazano = false;
    sim.S.graphs->Zapis_GID();
}

// ---------------------------------------------------------------- reader

RezultatChteniya RazobratSohr(const Model& m, std::string_view bytes, SohrObraz& out) {
    out = SohrObraz{};
    Chitatel r(bytes);
    const std::size_t strel = m.Strel.Count() > 0 ? m.Strel.Count() - 1 : 0;
    const std::size_t pereg = m.Pereg.Count() > 0 ? m.Pereg.Count() - 1 : 0;
    const std::size_t stanz = m.Stanz.Count() > 0 ? m.Stanz.Count() - 1 : 0;

    // Each block: its tag skipped, its data read, the position checked
    // against the end, the fill skipped.
    auto blok = [&r](std::size_t dlina, auto&& chitat) {
        r.Propustit(16);
        if (!r.Est(dlina)) {
            r.Propustit(dlina);
            return false;
        }
        chitat();
        if (r.ZaKoncom()) return false;
        r.KZapolneniyu();
        return true;
    };
    auto bajty = [&r](std::vector<std::uint8_t>& v, std::size_t n) {
        v.resize(n);
        for (auto& b : v) b = U8(r.B());
    };

    if (!blok(kZagolovokDlina, [&] {
            for (auto& b : out.Zagol) b = U8(r.B());
        }))
        return RezultatChteniya::NevernFormat;
    const std::size_t kol_marsh = out.Zagol[15], kol_poezd = out.Zagol[16], kol_kom = out.Zagol[17];

    if (!blok(m.Lamp.Count(), [&] { bajty(out.Lamp, m.Lamp.Count()); })) return RezultatChteniya::NevernFormat;
    if (!blok(8 * strel, [&] {
            out.Strel.resize(strel);
            for (TRec_Strel& s : out.Strel) {
                s.Polojenie = U8(r.B());
                s.Zapros = U8(r.B());
                s.Taimer = U8(r.B());
                s.Faza = U8(r.B());
                r.Propustit(4);
            }
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(m.Sekziya.Count(), [&] { bajty(out.Sekziya, m.Sekziya.Count()); }))
        return RezultatChteniya::NevernFormat;
    if (!blok(8 * pereg, [&] {
            out.Pereg.resize(pereg);
            for (TRec_Peregon& p : out.Pereg) {
                p.Napr = U8(r.B());
                p.Zapros_Napr = U8(r.B());
                p.Taimer_Napr = U8(r.B());
                p.Faza_Napr = U8(r.B());
                p.Taimer_Zvonka = U8(r.B());
                p.Faza_Zvonka = U8(r.B());
                r.Propustit(2);
            }
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(m.Mig_Sost.size(), [&] { bajty(out.Mig_Sost, m.Mig_Sost.size()); }))
        return RezultatChteniya::NevernFormat;
    if (!blok(8 * kol_kom, [&] {
            out.Komandi.resize(kol_kom);
            for (TKomanda& k : out.Komandi)
                for (std::uint8_t* f : {&k.Stanz, &k.Knopka1, &k.Knopka2, &k.Kod, &k.Zaderjka, &k.Faza, &k.r0, &k.r1})
                    *f = U8(r.B());
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(4 * kol_marsh, [&] {
            out.Ust_Marsh.resize(kol_marsh);
            for (TUst_Marsh& u : out.Ust_Marsh)
                for (std::uint8_t* f : {&u.Stanz, &u.Knopka1, &u.Knopka2, &u.Kod}) *f = U8(r.B());
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(4 * stanz, [&] {
            out.Stanz.resize(stanz);
            for (TRec_Stanz& s : out.Stanz) {
                s.Taimer_Razr_Ch = U8(r.B());
                s.Faza_Razr_Ch = U8(r.B());
                s.Taimer_Razr_N = U8(r.B());
                s.Faza_Razr_N = U8(r.B());
            }
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(8 * m.Zadan_DSP.Count(), [&] {
            out.Zadan.resize(m.Zadan_DSP.Count());
            for (TRec_Zadan_DSP& z : out.Zadan) {
                z.Put = U8(r.B());
                z.Chetnost = U8(r.B());
                z.Taimer = U8(r.B());
                z.Faza = U8(r.B());
                z.Taimer_Zaprosa = U8(r.B());
                z.Taimer_Avto = U8(r.B());
                r.Propustit(2);
            }
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(16, [&] {
            for (auto& b : out.Osob_Sost) b = U8(r.B());
        }))
        return RezultatChteniya::NevernFormat;
    if (!blok(kZapisPoezda * kol_poezd, [&] {
            out.Poezda.reserve(kol_poezd);
            for (std::size_t i = 0; i < kol_poezd; ++i) out.Poezda.push_back(ChitatPoezd(r));
        }))
        return RezultatChteniya::NevernFormat;
    if (r.Poz() != bytes.size()) return RezultatChteniya::NevernFormat;

    const unsigned versiya = out.Zagol[0] * 256u + out.Zagol[1];
    if (versiya < kVersiyaMin || versiya > kVersiya) return RezultatChteniya::DrugayaVersiya;

    // Values the simulation would use as indexes or that no clock can show:
    // the file belongs to other data or is damaged.
    const auto& z = out.Zagol;
    if (z[2] > 23 || z[3] > 59 || z[4] > 59 || z[5] > 9 || z[6] > 31 || z[7] > 12)
        return RezultatChteniya::NevernFormat;
    if (z[8] > stanz) return RezultatChteniya::NevernFormat;
    for (const TKomanda& k : out.Komandi)
        if (k.Stanz > stanz) return RezultatChteniya::NevernFormat;
    for (const TUst_Marsh& u : out.Ust_Marsh)
        if (u.Stanz > stanz) return RezultatChteniya::NevernFormat;
    for (const TRec_Poezd& t : out.Poezda) {
        if (t.Vid > 6) return RezultatChteniya::NevernFormat;
        if (t.Vid == 0 && t.Nom_Ocheredi >= m.Ocheredi.size()) return RezultatChteniya::NevernFormat;
        if (t.Vid != 0 && (t.Sekz_Gol >= m.Sekziya.Count() || t.Sekz_Hv >= m.Sekziya.Count()))
            return RezultatChteniya::NevernFormat;
        if (t.St_Ostanovki > stanz) return RezultatChteniya::NevernFormat;
    }
    return RezultatChteniya::Ok;
}

void PrimenitSohr(Sim& sim, const SohrObraz& img) {
    Model& m = sim.M;
    sim.Sohr.Sohr_Zagol = img.Zagol;
    for (std::size_t i = 0; i < img.Lamp.size() && i < m.Lamp.Count(); ++i)
        m.Lamp.GetItem(static_cast<long long>(i)).Sost = img.Lamp[i];
    for (std::size_t i = 0; i < img.Strel.size() && i + 1 < m.Strel.Count(); ++i) {
        TRec_Strel& s = m.Strel.GetItem(static_cast<long long>(i + 1));
        s.Polojenie = img.Strel[i].Polojenie;
        s.Zapros = img.Strel[i].Zapros;
        s.Taimer = img.Strel[i].Taimer;
        s.Faza = img.Strel[i].Faza;
    }
    for (std::size_t i = 0; i < img.Sekziya.size() && i < m.Sekziya.Count(); ++i) {
        TRec_Sekziya& s = m.Sekziya.GetItem(static_cast<long long>(i));
        const std::uint8_t b = img.Sekziya[i];
        s.Sost = b & 0x03;
        s.Napr = (b >> 2) & 1;
        s.Manevr = (b >> 3) & 1;
        s.Zanyata = (b >> 4) & 1;
    }
    for (std::size_t i = 0; i < img.Pereg.size() && i + 1 < m.Pereg.Count(); ++i) {
        TRec_Peregon& p = m.Pereg.GetItem(static_cast<long long>(i + 1));
        const TRec_Peregon& f = img.Pereg[i];
        p.Napr = f.Napr;
        p.Zapros_Napr = f.Zapros_Napr;
        p.Taimer_Napr = f.Taimer_Napr;
        p.Faza_Napr = f.Faza_Napr;
        p.Taimer_Zvonka = f.Taimer_Zvonka;
        p.Faza_Zvonka = f.Faza_Zvonka;
    }
    if (img.Mig_Sost.size() == m.Mig_Sost.size()) m.Mig_Sost = img.Mig_Sost;
    m.Komandi = img.Komandi;
    m.Ust_Marsh = img.Ust_Marsh;
    for (std::size_t i = 0; i < img.Stanz.size() && i + 1 < m.Stanz.Count(); ++i) {
        TRec_Stanz& s = m.Stanz.GetItem(static_cast<long long>(i + 1));
        s.Taimer_Razr_Ch = img.Stanz[i].Taimer_Razr_Ch;
        s.Faza_Razr_Ch = img.Stanz[i].Faza_Razr_Ch;
        s.Taimer_Razr_N = img.Stanz[i].Taimer_Razr_N;
        s.Faza_Razr_N = img.Stanz[i].Faza_Razr_N;
    }
    for (std::size_t i = 0; i < img.Zadan.size() && i < m.Zadan_DSP.Count(); ++i) {
        TRec_Zadan_DSP& z = m.Zadan_DSP.GetItem(static_cast<long long>(i));
        const TRec_Zadan_DSP& f = img.Zadan[i];
        z.Put = f.Put;
        z.Chetnost = f.Chetnost;
        z.Taimer = f.Taimer;
        z.Faza = f.Faza;
        z.Taimer_Zaprosa = f.Taimer_Zaprosa;
        z.Taimer_Avto = f.Taimer_Avto;
    }
    m.Osob_Sost = img.Osob_Sost;

    // The trains: one new record per saved one, the queued ones back in
    // their queues in their saved order.
    for (TOchered_Form& q : m.Ocheredi) q.Poezda.clear();
    m.Poezd.Clear();
    for (const TRec_Poezd& f : img.Poezda) {
        TRec_Poezd& t = m.Poezd.Add(std::make_unique<TRec_Poezd>(f));
        if (t.Vid == 0 && t.Nom_Ocheredi < m.Ocheredi.size()) m.Ocheredi[t.Nom_Ocheredi].Poezda.push_back(&t);
    }
    for (TOchered_Form& q : m.Ocheredi)
        std::stable_sort(q.Poezda.begin(), q.Poezda.end(),
                         [](const TRec_Poezd* a, const TRec_Poezd* b) { return Sort_Ocher(*a, *b) < 0; });
}

void NachatIzZagolovka(Sim& sim) {
    const auto& z = sim.Sohr.Sohr_Zagol;
    SimClock& c = sim.Clock;
    UstVremya(c, z[2], z[3], z[4], z[5]);
    c.Den = z[6] == 0 ? 1 : z[6];
    c.Mesyac = z[7] == 0 ? 1 : z[7];
    sim.Nom_Vibr_Stanz = z[8];
    sim.Vibor = StationSelect{};
    sim.Vibor.Vremya_Vibora = z[9];
    sim.Vibor.Faza_Vibora = z[10];
    sim.Mig_Vkl = z[11];
    c.Sch_Mig = z[12];
    c.Koord_Graf_Skor = z[13] * 256 + z[14];
    sim.Nom_Prikaza = z[18];
    c.Uskorenie = 0;
    const fs::path dir = sim.Sohr.Papka.empty() ? fs::path(".") : sim.Sohr.Papka;
    if (!FileExistsNoCase(dir, "Speed.bmp") || sim.M.Poezd.Count() == 0) c.Koord_Graf_Skor = c.Sek + 29;
    if (!FileExistsNoCase(dir, "GID.bmp")) {
        for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
            TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
            t.GID_Sost = 0;
            t.GID_X = 0;
            t.GID_Y = 0;
        }
    }
    c.Sch_Avtosohr = 0;
}

bool EstSohr(const Sim& sim) {
    return FileExistsNoCase(sim.Sohr.Papka.empty() ? fs::path(".") : sim.Sohr.Papka, kFailSohr);
}

bool VosstanovitSostoyanie(Sim& sim) {
    const fs::path dir = sim.Sohr.Papka.empty() ? fs::path(".") : sim.Sohr.Papka;
    if (EstSohr(sim)) {
        const auto bytes = ReadWholeFile(PutFaila(sim, kFailSohr));
        SohrObraz img;
        const RezultatChteniya r = bytes ? RazobratSohr(sim.M, *bytes, img) : RezultatChteniya::NevernFormat;
        if (r != RezultatChteniya::Ok) {
            PokazatOshibkuChteniya(sim, r);
            return false;
        }
        PrimenitSohr(sim, img);
    } else {
        for (const char* name : {"GID.bmp", "PGD.bmp", "Speed.bmp"})
            if (auto p = FindFileNoCase(dir, name)) UdalitTiho(*p);
        sim.Sohr.Sohr_Zagol.fill(0);
    }
    NachatIzZagolovka(sim);
    return true;
}

// ------------------------------------------------------ close and failures

void SohrPriZakritii(Sim& sim) {
    if (sim.M.Oshibka_Dannih == 1) return;
    Sohr_Sost(sim, true);
    sim.S.graphs->Zapis_Pri_Zakritii(sim.M.Poezd.Count() > 0);
}

bool AppError(Sim& sim, const std::string& text) {
    if (sim.Sohr.V_AppError) {
        // Its own box is open: the first fault is being shown.
        std::cerr << "Программная ошибка (не показана): " << text << '\n';
        return false;
    }
    sim.Sohr.V_AppError = true;
    struct Vyhod {
        Sim& s;
        ~Vyhod() { s.Sohr.V_AppError = false; }
    } vyhod{sim};

    BoxRequest box;
    box.icon = BoxIcon::Error;
    if (sim.Clock.Running) {
        std::string itog;
        if (sim.Sohr.Sohr_Potok.empty()) {
            itog = "Данные не записаны: состояние ещё ни разу не сохранялось.";
        } else if (sim.Sohr.Disk && ZapisatAtomarno(*sim.Sohr.Disk, PutFaila(sim, kFailSohrOsh), sim.Sohr.Sohr_Potok)) {
            itog = "Данные записаны в save-err.sav";
        } else {
            itog = "Данные не записаны: не удалось записать файл save-err.sav";
        }
        sim.S.pause->Pause();
        box.caption = "Программная ошибка";
        box.text = text + "\r\n\r\n" + itog;
    } else {
        box.caption = "Ошибка в data.dat";
        box.text = text;
    }
    sim.S.dialogs->Show(box);
    return true;
}

}  // namespace railway
