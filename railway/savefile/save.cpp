#include "railway/savefile/save.h"

#include "railway/state/clock.h"
#include "railway/common/files.h"
#include "railway/state/messages.h"
#include "railway/traffic/queues.h"
#include "railway/common/texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>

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

constexpr std::size_t DoShestnadcati(std::size_t pos) { return (pos + 15) / 16 * 16; }

// Writes into a buffer sized once for the whole file (its length is known
// before the first byte).  B, W and D take the fields of const records.
class Pisatel {
public:
    explicit Pisatel(std::size_t size) : s_(size, '\0') {}
    void Blok(int n) {
        const std::string t = Teg(n);
        Mesto(16);
        std::memcpy(&s_[pos_], t.data(), 16);
        pos_ += 16;
    }
    void Zapolnit() {
        const std::size_t end = DoShestnadcati(pos_);
        Mesto(end - pos_);
        std::memset(&s_[pos_], 0xFF, end - pos_);
        pos_ = end;
    }
    void B(std::uint8_t v) {
        Mesto(1);
        s_[pos_++] = static_cast<char>(v);
    }
    void W(std::uint16_t v) {
        B(static_cast<std::uint8_t>(v >> 8));
        B(static_cast<std::uint8_t>(v));
    }
    void D(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        W(static_cast<std::uint16_t>(u >> 16));
        W(static_cast<std::uint16_t>(u));
    }
    void Nuli(std::size_t n) {  // the buffer starts as zeros
        Mesto(n);
        pos_ += n;
    }
    // The whole file.  The walk of the blocks must have filled exactly the
    // lengths the reader will expect, or the file would not read back.
    std::string& Str() {
        if (pos_ != s_.size()) Nesoshlos();
        return s_;
    }

private:
    // A walk longer than the lengths stops before it writes past the buffer.
    void Mesto(std::size_t n) const {
        if (n > s_.size() - pos_) Nesoshlos();
    }
    [[noreturn]] static void Nesoshlos() {
        throw std::logic_error("Sohr_Sost: длина блоков файла сохранения не сходится");
    }

    std::string s_;
    std::size_t pos_ = 0;
};

// Reads the fields of a file whose block lengths have been checked (every
// read lies inside the bytes); the counterpart of Pisatel, field for field.
class Chitatel {
public:
    explicit Chitatel(std::string_view b, std::size_t pos = 0) : b_(b), pos_(pos) {}
    void Blok(int) { pos_ += 16; }
    void Zapolnit() { pos_ = DoShestnadcati(pos_); }
    void B(std::uint8_t& v) { v = static_cast<std::uint8_t>(b_[pos_++]); }
    void W(std::uint16_t& v) {
        std::uint8_t hi = 0, lo = 0;
        B(hi);
        B(lo);
        v = static_cast<std::uint16_t>(hi << 8 | lo);
    }
    void D(std::int32_t& v) {
        std::uint16_t hi = 0, lo = 0;
        W(hi);
        W(lo);
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(hi) << 16 | lo);
    }
    void Nuli(std::size_t n) { pos_ += n; }

private:
    std::string_view b_;
    std::size_t pos_;
};

// The saved fields of each kind of record in their order in the file.  One
// walk serves the writer (IO = Pisatel over const records) and the reader
// (IO = Chitatel filling the records), so the two cannot drift apart.
template <class IO, class S>
void PolyaStrelki(IO& io, S& s) {
    io.B(s.Polojenie);
    io.B(s.Zapros);
    io.B(s.Taimer);
    io.B(s.Faza);
    io.Nuli(4);
}

template <class IO, class P>
void PolyaPeregona(IO& io, P& p) {
    io.B(p.Napr);
    io.B(p.Zapros_Napr);
    io.B(p.Taimer_Napr);
    io.B(p.Faza_Napr);
    io.B(p.Taimer_Zvonka);
    io.B(p.Faza_Zvonka);
    io.Nuli(2);
}

template <class IO, class K>
void PolyaKomandy(IO& io, K& k) {
    for (auto* f : {&k.Stanz, &k.Knopka1, &k.Knopka2, &k.Kod, &k.Zaderjka, &k.Faza, &k.r0, &k.r1}) io.B(*f);
}

template <class IO, class U>
void PolyaMarshruta(IO& io, U& u) {
    for (auto* f : {&u.Stanz, &u.Knopka1, &u.Knopka2, &u.Kod}) io.B(*f);
}

template <class IO, class S>
void PolyaStancii(IO& io, S& s) {
    io.B(s.Taimer_Razr_Ch);
    io.B(s.Faza_Razr_Ch);
    io.B(s.Taimer_Razr_N);
    io.B(s.Faza_Razr_N);
}

template <class IO, class Z>
void PolyaGorloviny(IO& io, Z& z) {
    io.B(z.Put);
    io.B(z.Chetnost);
    io.B(z.Taimer);
    io.B(z.Faza);
    io.B(z.Taimer_Zaprosa);
    io.B(z.Taimer_Avto);
    io.Nuli(2);
}

// A section is one byte: Sost in bits 0-1, then Napr, Manevr and Zanyata.
void PolyaSekzii(Pisatel& w, const TRec_Sekziya& s) {
    w.B(static_cast<std::uint8_t>((s.Sost & 0x03) | (s.Napr == 1 ? 0x04 : 0) | (s.Manevr == 1 ? 0x08 : 0) |
                                  (s.Zanyata == 1 ? 0x10 : 0)));
}
void PolyaSekzii(Chitatel& r, TRec_Sekziya& s) {
    std::uint8_t b = 0;
    r.B(b);
    s.Sost = b & 0x03;
    s.Napr = (b >> 2) & 1;
    s.Manevr = (b >> 3) & 1;
    s.Zanyata = (b >> 4) & 1;
}

// The 80 bytes of a train record.
template <class IO, class T>
void PolyaPoezda(IO& io, T& t) {
    io.B(t.Vid);
    io.B(t.Napr);
    io.W(t.Dlina);
    io.B(t.Ves);
    io.B(t.Tip);
    io.W(t.Nomer);
    io.B(t.St_Otpr);
    io.B(t.St_Nazn);
    io.W(t.Ojidanie);
    io.W(t.Vrem_Podhoda);
    io.B(t.Sek_Obnovl);
    io.B(t.Sost_Podhoda);
    io.W(t.Vrem_Stoyanki);
    io.B(t.Nom_Ocheredi);
    io.B(t.Poz_v_Ocheredi);
    io.Nuli(3);
    io.B(t.Faza);
    io.W(t.Sekz_Gol);
    io.W(t.Sekz_Hv);
    io.W(t.Do_Konca_Gol);
    io.W(t.Do_Konca_Hv);
    io.D(t.Polog);
    io.W(t.Skor);
    io.W(t.Skor_Max);
    io.W(t.Skor_Cel);
    io.B(t.Uskor);
    io.B(t.Uskor_Max);
    io.B(t.Torm_Max);
    io.B(t.Shag_Uskor);
    io.B(t.Shag_Torm);
    io.B(t.Zapas_Torm);
    io.B(t.Rejim);
    io.Nuli(1);
    io.B(t.Zapas_Par);
    io.B(t.Ogr_Par);
    io.W(t.Zapas_Skor);
    io.W(t.Ogr_Pred);
    io.W(t.Treb_Stoyanka);
    io.W(t.Stoyanka);
    io.B(t.Zaderjka);
    io.B(t.GID_Minut);
    io.B(t.GID_Metka);
    io.B(t.GID_Sost);
    io.W(t.GID_X);
    io.W(t.GID_Y);
    io.B(t.Dokl_Taimer);
    io.B(t.Dokl_Min);
    io.B(t.Dokl_Vid);
    io.B(t.Vozrast);
    io.W(t.Do_Ostanovki);
    io.Nuli(2);
    io.B(t.St_Ostanovki);
    io.Nuli(3);
}

// Each record of a list from index `from` on (the numbered lists keep an
// empty item 0, which is not saved).
template <class L, class F>
void Zapisi(L& list, std::size_t from, F f) {
    for (std::size_t i = from; i < list.Count(); ++i) f(list.GetItem(static_cast<long long>(i)));
}

// Blocks 1 to 11, each between its tag and its fill: written from the model
// and the header, or read into them.  Block 12, the trains, differs: the
// writer leaves out records that have left the line, the reader makes new
// records.
template <class IO, class M, class Z>
void Bloki(IO& io, M& m, Z& zagol) {
    io.Blok(1);
    for (auto& b : zagol) io.B(b);
    io.Zapolnit();
    io.Blok(2);
    for (auto& l : m.Lamp) io.B(l.Sost);
    io.Zapolnit();
    io.Blok(3);
    Zapisi(m.Strel, 1, [&io](auto& s) { PolyaStrelki(io, s); });
    io.Zapolnit();
    io.Blok(4);
    for (auto& s : m.Sekziya) PolyaSekzii(io, s);
    io.Zapolnit();
    io.Blok(5);
    Zapisi(m.Pereg, 1, [&io](auto& p) { PolyaPeregona(io, p); });
    io.Zapolnit();
    io.Blok(6);
    for (auto& b : m.Mig_Sost) io.B(b);
    io.Zapolnit();
    io.Blok(7);
    for (auto& k : m.Komandi) PolyaKomandy(io, k);
    io.Zapolnit();
    io.Blok(8);
    for (auto& u : m.Ust_Marsh) PolyaMarshruta(io, u);
    io.Zapolnit();
    io.Blok(9);
    Zapisi(m.Stanz, 1, [&io](auto& s) { PolyaStancii(io, s); });
    io.Zapolnit();
    io.Blok(10);
    for (auto& z : m.Zadan_DSP) PolyaGorloviny(io, z);
    io.Zapolnit();
    io.Blok(11);
    for (auto& b : m.Osob_Sost) io.B(b);
    io.Zapolnit();
}

// The data lengths of blocks 1 to 12 (index 0 unused) for model m and the
// header's counts of routes, trains and commands.
std::array<std::size_t, 13> DlinyBlokov(const Model& m, std::size_t marsh, std::size_t poezda, std::size_t komandy) {
    auto bez_nulevogo = [](std::size_t n) { return n > 0 ? n - 1 : 0; };
    return {0,
            kZagolovokDlina,
            m.Lamp.Count(),
            8 * bez_nulevogo(m.Strel.Count()),
            m.Sekziya.Count(),
            8 * bez_nulevogo(m.Pereg.Count()),
            m.Mig_Sost.size(),
            8 * komandy,
            4 * marsh,
            4 * bez_nulevogo(m.Stanz.Count()),
            8 * m.Zadan_DSP.Count(),
            16,
            kZapisPoezda * poezda};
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

std::uint8_t U8(unsigned v) { return static_cast<std::uint8_t>(v); }

// `poezda`: the number of train records that block 12 will hold.
void ZapolnitZagolovok(Sim& sim, std::size_t poezda) {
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
    z[10] = U8(FazaVibora_VSohranenii(sim.Vibor, c.Desyat_Sek));
    z[11] = sim.Mig_Vkl;
    z[12] = U8(c.Sch_Mig);
    z[13] = U8(static_cast<unsigned>(c.Koord_Graf_Skor) >> 8);
    z[14] = U8(c.Koord_Graf_Skor);
    z[15] = U8(sim.M.Ust_Marsh.size());
    z[16] = U8(poezda);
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

// The folder of the save files and the pictures.
fs::path Papka(const Sim& sim) { return sim.Sohr.Papka.empty() ? fs::path(".") : sim.Sohr.Papka; }

void SinhronizirovatPapku(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// ------------------------------------------------------------------ disk

std::error_code RealDisk::Write(const fs::path& path, std::string_view bytes, bool na_disk) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code ec;
    std::size_t done = 0;
    while (!ec && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ec = {errno, std::generic_category()};
        else if (n == 0)
            ec = std::make_error_code(std::errc::no_space_on_device);
        else
            done += static_cast<std::size_t>(n);
    }
    if (!ec && na_disk && ::fsync(fd) != 0) ec = {errno, std::generic_category()};
    if (::close(fd) != 0 && !ec) ec = {errno, std::generic_category()};
    return ec;
}

fs::path PutFaila(const Sim& sim, std::string_view name) {
    const fs::path dir = Papka(sim);
    if (auto found = FindFileNoCase(dir, name)) return *found;
    return dir / fs::path(std::string(name));
}

std::error_code ZapisatAtomarno(ISaveDisk& disk, const fs::path& target, std::string_view bytes,
                                const std::function<void()>& before_replace, bool na_disk) {
    fs::path tmp = target;
    tmp += ".tmp";
    if (const std::error_code ec = disk.Write(tmp, bytes, na_disk)) {
        UdalitTiho(tmp);
        return ec;
    }
    if (before_replace) before_replace();
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        UdalitTiho(tmp);
        return ec;
    }
    if (na_disk) SinhronizirovatPapku(target.parent_path());
    return {};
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
    const std::size_t poezda = KolPoezdov(m.Poezd);
    ZapolnitZagolovok(sim, poezda);
    for (std::size_t i = 0; i < m.Ocheredi.size(); ++i) Zapis_Nomerov(m.Ocheredi[i], i);
    if (m.Ust_Marsh.size() > kMaxZapisei || poezda > kMaxZapisei || m.Komandi.size() > kMaxZapisei)
        return std::nullopt;

    const auto dliny = DlinyBlokov(m, m.Ust_Marsh.size(), poezda, m.Komandi.size());
    std::size_t size = 0;
    for (int n = 1; n <= 12; ++n) size += 16 + DoShestnadcati(dliny[static_cast<std::size_t>(n)]);
    Pisatel w(size);
    Bloki(w, std::as_const(m), std::as_const(sim.Sohr.Sohr_Zagol));
    w.Blok(12);
    ZhivyePoezda(m.Poezd, [&w](const TRec_Poezd& t) { PolyaPoezda(w, t); });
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

namespace {

// Why the state cannot be saved: more than 255 train records, set routes
// or pending commands, which the header's counts cannot hold ("" when it
// fits).
std::string NePomeshaetsya(const Sim& sim) {
    const Model& m = sim.M;
    std::string r;
    auto dobavit = [&r](std::size_t n, const char* chego) {
        if (n <= kMaxZapisei) return;
        r += (r.empty() ? "" : ", ") + std::string(chego) + " " + std::to_string(n);
    };
    dobavit(KolPoezdov(m.Poezd), "поездов");
    dobavit(m.Ust_Marsh.size(), "установленных маршрутов");
    dobavit(m.Komandi.size(), "команд");
    if (r.empty()) return r;
    return "в файле сохранения помещается не больше 255 поездов, установленных маршрутов и команд, а сейчас " + r;
}

// What stays of the saved state on the disk, for the boxes: "Save.sav" of
// which simulated time and date, or that there is none.
std::string OpisanieSohr(const Sim& sim) {
    if (!EstSohr(sim)) return "Сохранённого состояния нет: следующий запуск начнётся заново.";
    std::string gde = "от предыдущего сохранения";
    if (const auto b = ReadWholeFile(PutFaila(sim, kFailSohr)); b && b->size() >= 16 + kZagolovokDlina) {
        auto dva = [&b](std::size_t i) {
            const unsigned v = static_cast<unsigned char>((*b)[16 + i]);
            return (v < 10 ? "0" : "") + std::to_string(v);
        };
        gde = "от сохранения в " + dva(2) + ":" + dva(3) + " " + dva(6) + "." + dva(7);
    }
    return "Файл Save.sav остался " + gde + ".";
}

}  // namespace

bool SkazatOtkaz(Sim& sim, const OtkazZapisi& o, const std::string& posledstvie) {
    if (!sim.Sohr.Otkaz_Skazan.insert(o.fail).second) return false;
    std::string text = "Не удалось записать файл " + o.fail + ": " + o.prichina + ".";
    if (!posledstvie.empty()) text += "\r\n" + posledstvie;
    text += "\r\nЗапись будет повторяться; пока она не удастся, об этом больше не сообщается.";
    AppError(sim, text, o.fail == kFailSohr ? VidOshibki::Sostoyanie : VidOshibki::Risunok);
    return true;
}

void ZapisUdalas(Sim& sim, std::string_view fail) { sim.Sohr.Otkaz_Skazan.erase(std::string(fail)); }

namespace {

// What a failed picture leaves: the previous file, or none.
std::string OstalsyaRisunok(const Sim& sim, const std::string& fail) {
    const fs::path dir = Papka(sim);
    return FileExistsNoCase(dir, fail) ? "Файл " + fail + " остался от предыдущей записи."
                                       : "Файла " + fail + " нет: следующий запуск его не найдёт.";
}

// The snapshot when the state fits the file's counts; otherwise the reason
// is kept (the snapshot then holds an earlier second) and nothing is made.
std::optional<std::string> Snimok(Sim& sim) {
    std::optional<std::string> bytes = SostavitSohr(sim);
    sim.Sohr.Ne_Pomeshaetsya = bytes ? std::string() : NePomeshaetsya(sim);
    return bytes;
}

// The snapshot written to "Save.sav" after the rotation of the copies; a
// write that goes through lets the file's next failure be said again.
std::error_code ZapisatSaveSav(Sim& sim) {
    const std::error_code ec =
        ZapisatAtomarno(*sim.Sohr.Disk, PutFaila(sim, kFailSohr), sim.Sohr.Sohr_Potok, [&sim] { RotaciyaKopii(sim); });
    if (!ec) ZapisUdalas(sim, kFailSohr);
    return ec;
}

}  // namespace

void Sohr_Sost(Sim& sim, bool to_disk) {
    std::optional<std::string> bytes = Snimok(sim);
    if (!bytes) {
        // The counts of the header cannot hold the state: the last snapshot
        // and "Save.sav" that can be read back stay as they are; said once
        // until a save goes through again.
        if (to_disk && sim.Sohr.Otkaz_Skazan.insert(kFailSohr).second) {
            BoxRequest box;
            box.caption = "Предупреждение";
            box.icon = BoxIcon::Warning;
            box.systemModal = true;
            box.text = "Состояние не сохраняется: " + sim.Sohr.Ne_Pomeshaetsya + ".\r\n" + OpisanieSohr(sim) +
                       "\r\nСохранение возобновится, когда их станет не больше 255; при закрытии программа "
                       "спросит, выйти ли без сохранения.";
            sim.S.dialogs->Show(box);
        }
        return;
    }
    sim.Sohr.Sohr_Potok.swap(*bytes);
    if (!to_disk || !sim.Sohr.Disk) return;
    if (const std::error_code ec = ZapisatSaveSav(sim)) {
        SkazatOtkaz(sim, {kFailSohr, TekstPrichiny(ec)}, OpisanieSohr(sim));
        return;
    }
    const std::vector<OtkazZapisi> otkazy = sim.S.graphs->Zapis_GID();
    if (otkazy.empty()) ZapisUdalas(sim, "GID.bmp");
    for (const OtkazZapisi& o : otkazy) SkazatOtkaz(sim, o, OstalsyaRisunok(sim, o.fail));
}

// ---------------------------------------------------------------- reader

RezultatChteniya RazobratSohr(Sim& sim, std::string_view bytes, SohrObraz& out) {
    const Model& m = sim.M;
    out = SohrObraz{};
    // The lengths first: each block's tag skipped, its data within the
    // bytes, its fill skipped; after block 12 the end of the file.  The
    // counts of blocks 7, 8 and 12 stand in the header.
    std::array<std::size_t, 13> at{};  // where each block's data begins
    std::size_t pos = 0;
    std::array<std::size_t, 13> dliny = DlinyBlokov(m, 0, 0, 0);
    for (std::size_t n = 1; n <= 12; ++n) {
        pos += 16;
        if (pos > bytes.size() || bytes.size() - pos < dliny[n]) return RezultatChteniya::NevernFormat;
        at[n] = pos;
        if (n == 1) {
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), kZagolovokDlina, out.Zagol.begin());
            dliny = DlinyBlokov(m, out.Zagol[15], out.Zagol[16], out.Zagol[17]);
        }
        pos = DoShestnadcati(pos + dliny[n]);
    }
    if (pos != bytes.size()) return RezultatChteniya::NevernFormat;

    const unsigned versiya = out.Zagol[0] * 256u + out.Zagol[1];
    if (versiya < kVersiyaMin || versiya > kVersiya) return RezultatChteniya::DrugayaVersiya;

    // Every block's records as the file holds them, in copies of the
    // model's lists; the trains.
    SohrBloki& b = out.Bloki;
    b.Lamp = m.Lamp;
    b.Strel = m.Strel;
    b.Sekziya = m.Sekziya;
    b.Pereg = m.Pereg;
    b.Mig_Sost = m.Mig_Sost;
    b.Komandi.resize(out.Zagol[17]);
    b.Ust_Marsh.resize(out.Zagol[15]);
    b.Stanz = m.Stanz;
    b.Zadan_DSP = m.Zadan_DSP;
    std::array<std::uint8_t, kZagolovokDlina> zagol = out.Zagol;
    Chitatel r(bytes);
    Bloki(r, b, zagol);
    out.Poezda.resize(out.Zagol[16]);
    Chitatel p(bytes, at[12]);
    for (TRec_Poezd& t : out.Poezda) PolyaPoezda(p, t);

    // Bits 5-7 of a section's byte are never set.
    for (std::size_t i = 0; i < dliny[4]; ++i)
        if (static_cast<unsigned char>(bytes[at[4] + i]) & 0xE0) {
            out.Oshibka = "section " + std::to_string(i) + ": bits 5-7";
            return RezultatChteniya::NevernFormat;
        }
    out.Oshibka = ProveritZnacheniya(sim, out.Zagol, b, out.Poezda);
    if (!out.Oshibka.empty()) return RezultatChteniya::NevernFormat;
    out.Bajty.assign(bytes);
    return RezultatChteniya::Ok;
}

void PrimenitSohr(Sim& sim, const SohrObraz& img) {
    Model& m = sim.M;
    // Blocks 1 to 11 straight into the records' saved fields and the tables.
    m.Komandi.resize(img.Bloki.Komandi.size());
    m.Ust_Marsh.resize(img.Bloki.Ust_Marsh.size());
    Chitatel r(img.Bajty);
    Bloki(r, m, sim.Sohr.Sohr_Zagol);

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
    sim.Vibor.Desyat = c.Desyat_Sek % 10;
    sim.Mig_Vkl = z[11];
    c.Sch_Mig = z[12];
    c.Koord_Graf_Skor = z[13] * 256 + z[14];
    sim.Nom_Prikaza = z[18];
    c.Uskorenie = 0;
    const fs::path dir = Papka(sim);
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
    return FileExistsNoCase(Papka(sim), kFailSohr);
}

void UdalitVremennye(const Sim& sim) {
    const fs::path dir = Papka(sim);
    auto verh = [](std::string v) {
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return v;
    };
    auto nash = [&verh](const std::string& imya) {
        const std::string f = verh(imya);
        if (f == "SAVE.SAV" || f == "SAVE-ERR.SAV" || f == "GID.BMP" || f == "PGD.BMP" || f == "GDP.BMP" || f == "SPEED.BMP")
            return true;
        // The daily copies of the executed graph, "GID_01.bmp" onwards.
        return f.size() == 10 && f.starts_with("GID_") && f.ends_with(".BMP") && std::isdigit(static_cast<unsigned char>(f[4])) &&
               std::isdigit(static_cast<unsigned char>(f[5]));
    };
    std::error_code ec;
    std::vector<fs::path> lishnie;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string imya = it->path().filename().string();
        if (imya.size() > 4 && verh(imya.substr(imya.size() - 4)) == ".TMP" && nash(imya.substr(0, imya.size() - 4)))
            lishnie.push_back(it->path());
    }
    for (const fs::path& p : lishnie) UdalitTiho(p);
}

bool VosstanovitSostoyanie(Sim& sim) {
    const fs::path dir = Papka(sim);
    // A write cut off by the end of the program leaves its temporary file.
    UdalitVremennye(sim);
    if (EstSohr(sim)) {
        const auto bytes = ReadWholeFile(PutFaila(sim, kFailSohr));
        SohrObraz img;
        const RezultatChteniya r = bytes ? RazobratSohr(sim, *bytes, img) : RezultatChteniya::NevernFormat;
        if (r != RezultatChteniya::Ok) {
            if (!img.Oshibka.empty()) std::cerr << "Save.sav: " << img.Oshibka << '\n';
            PokazatOshibkuChteniya(sim, r);
            return false;
        }
        PrimenitSohr(sim, img);
        // The file read is the snapshot until the first whole second makes
        // one: a fault before it writes the restored state.
        sim.Sohr.Sohr_Potok = std::move(img.Bajty);
    } else {
        for (const char* name : {"GID.bmp", "PGD.bmp", "Speed.bmp"})
            if (auto p = FindFileNoCase(dir, name)) UdalitTiho(*p);
        sim.Sohr.Sohr_Zagol.fill(0);
    }
    NachatIzZagolovka(sim);
    return true;
}

// ------------------------------------------------------ close and failures

std::vector<OtkazZapisi> SohrPriZakritii(Sim& sim) {
    if (sim.M.Oshibka_Dannih == 1) return {};
    std::optional<std::string> bytes = Snimok(sim);
    if (!bytes) return {{kFailSohr, sim.Sohr.Ne_Pomeshaetsya}};
    sim.Sohr.Sohr_Potok.swap(*bytes);
    if (sim.Sohr.Disk)
        if (const std::error_code ec = ZapisatSaveSav(sim)) return {{kFailSohr, TekstPrichiny(ec)}};
    std::vector<OtkazZapisi> otkazy = sim.S.graphs->Zapis_GID();
    for (OtkazZapisi& o : sim.S.graphs->Zapis_Pri_Zakritii(sim.M.Poezd.Count() > 0)) otkazy.push_back(std::move(o));
    return otkazy;
}

bool VyitiBezSohraneniya(Sim& sim, const std::vector<OtkazZapisi>& otkazy) {
    sim.S.pause->Pause();
    const bool sostoyanie = std::any_of(otkazy.begin(), otkazy.end(), [](const OtkazZapisi& o) { return o.fail == kFailSohr; });
    std::string text;
    for (const OtkazZapisi& o : otkazy) {
        if (o.fail == kFailSohr && !sim.Sohr.Ne_Pomeshaetsya.empty())
            text += "Состояние не сохранено: " + o.prichina + ".\r\n";
        else
            text += "Не удалось записать файл " + o.fail + ": " + o.prichina + ".\r\n";
    }
    text += sostoyanie ? OpisanieSohr(sim) : std::string("Состояние сохранено в файле Save.sav.");
    text += sostoyanie ? "\r\n\r\nВыйти из программы без сохранения?"
                       : "\r\n\r\nВыйти из программы, не сохранив " + std::string(otkazy.size() > 1 ? "эти файлы?" : "этот файл?");
    BoxRequest box;
    box.caption = "Ошибка сохранения";
    box.icon = BoxIcon::Warning;
    box.buttons = BoxButtons::YesNo;
    box.text = std::move(text);
    return sim.S.dialogs->Show(box);
}

bool AppError(Sim& sim, const std::string& text, VidOshibki vid) {
    const bool zapis = vid != VidOshibki::Sboi;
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
    box.caption = zapis ? "Ошибка сохранения" : "Ошибка в data.dat";
    box.text = text;
    if (sim.Clock.Running && vid == VidOshibki::Risunok) {
        // The state itself is in "Save.sav": the picture's box alone.
        sim.S.pause->Pause();
    } else if (sim.Clock.Running) {
        std::string itog;
        if (!sim.Sohr.Ne_Pomeshaetsya.empty()) {
            // The snapshot is of an earlier second: it is not the state now.
            itog = "Данные не записаны: состояние не сохраняется, " + sim.Sohr.Ne_Pomeshaetsya + ".";
        } else if (sim.Sohr.Sohr_Potok.empty()) {
            itog = "Данные не записаны: состояние ещё ни разу не сохранялось.";
        } else if (!sim.Sohr.Disk) {
            itog = "Данные не записаны: не удалось записать файл save-err.sav";
        } else if (const std::error_code ec =
                       ZapisatAtomarno(*sim.Sohr.Disk, PutFaila(sim, kFailSohrOsh), sim.Sohr.Sohr_Potok)) {
            itog = "Данные не записаны: не удалось записать файл save-err.sav: " + TekstPrichiny(ec) + ".";
        } else {
            itog = "Данные записаны в save-err.sav";
        }
        sim.S.pause->Pause();
        if (!zapis) box.caption = "Программная ошибка";
        box.text += "\r\n\r\n" + itog;
    }
    sim.S.dialogs->Show(box);
    return true;
}

}  // namespace railway
