// The saved state: the file's layout byte for byte, save -> load -> save
// after a simulated day, the reader's refusals that leave the file as it
// was, a save interrupted at every byte, the rotation of the copies, the
// snapshot and the autosave in the step, the close, and the failure
// handler's "save-err.sav".
#include "railway/savefile/save.h"

#include "railway/traffic/formation.h"
#include "railway/sheets/graph_files.h"
#include "railway/interlocking/interlocking.h"
#include "railway/load.h"
#include "railway/trains/movement.h"
#include "railway/traffic/queues.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "railway/trains/turnaround.h"

#include "builtin_fixture.h"
#include "builtin_routes.h"
#include "state_digest.h"
#include "temp_files.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace fs = std::filesystem;
namespace ts = testing::ts;
using testing::FirstDifference;
using testing::SavedStateDigest;

using testing::FreshDir;
using testing::Read;
using testing::Write;

// Writes only the first `limit` bytes of every file and then fails, as a
// full disk does; with `kill` it stops there by throwing, as if the program
// died at that byte, so nothing after the write runs.
class FailingDisk final : public ISaveDisk {
public:
    struct Killed {};
    std::size_t limit = 0;
    bool kill = false;
    // The files written, and whether each was forced to the disk.
    std::vector<std::pair<std::string, bool>> written;
    // When set, only the file of this name fails.
    std::string only;
    std::error_code Write(const fs::path& path, std::string_view bytes, bool na_disk) override {
        written.emplace_back(path.filename().string(), na_disk);
        RealDisk real;
        if (bytes.size() <= limit || (!only.empty() && path.filename() != only)) return real.Write(path, bytes, na_disk);
        (void)real.Write(path, bytes.substr(0, limit), na_disk);
        if (kill) throw Killed{};
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

// A simulation of the small test section, saving into a folder of its own.
struct TestLine {
    Sim sim;
    RecordingDialogs dialogs;
    RealDisk disk;
    fs::path dir;
    explicit TestLine(const std::string& name) : dir(FreshDir(name)) {
        sim.S.dialogs = &dialogs;
        sim.CheckBox_Dokl = false;
        if (!testing::LoadTestSection(sim)) throw std::runtime_error("the test section does not load");
        sim.Sohr.Papka = dir;
        sim.Sohr.Disk = &disk;
    }
    ~TestLine() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Takt(sim);
    }
    fs::path File(const char* name) const { return dir / name; }
    // Trains on the line, standing, queued, a route set and one pending.
    void MakeBusy() {
        StartClock(sim);
        Steps(10);
        testing::NovyiPoezd n;
        n.vid = 1;
        n.napr = 1;
        n.nomer = 2001;
        n.sekz = ts::Pereg1_First;
        n.skor = 100;
        testing::PostavitPoezd(sim, n);
        testing::Mesto cars;
        cars.vid = 6;
        cars.gol = ts::St3_2;
        cars.do_gol = 100;
        cars.hv = ts::St3_2;
        cars.do_hv = 500;
        cars.dlina = 400;
        testing::PostavitRuchnoi(sim, cars, 3001);
        Dob_Poezd(sim, 0, 2003, 0, 30, 1, 3, 1, nullptr);
        Dob_Poezd(sim, 0, 2005, 0, 35, 1, 3, 1, nullptr);
        Dob_Poezd(sim, 1, 2002, 20, 40, 3, 1, 1, nullptr);
        VibrStanz(sim, 1);
        NajatieKnopki(sim, 41);
        NajatieKnopki(sim, 31);
        Steps(50);
        VibrStanz(sim, 2);
        NajatieKnopki(sim, 11);
        NajatieKnopki(sim, 21);
        Steps(3);
    }
};

// Takes the bytes of the snapshot now.
std::string Snapshot(Sim& sim) {
    auto bytes = SostavitSohr(sim);
    if (!bytes) throw std::runtime_error("no snapshot");
    return *bytes;
}

// A fresh simulation of the same section restored from a save's bytes, with
// the graph pictures present (so nothing of the trains' graph state is
// reset) as after a save to disk.
struct Restored {
    Sim sim;
    RecordingDialogs dialogs;
    fs::path dir;
    RezultatChteniya result = RezultatChteniya::NevernFormat;
    Restored(const std::function<bool(Sim&)>& load, const std::string& bytes, const std::string& name)
        : dir(FreshDir(name)) {
        sim.S.dialogs = &dialogs;
        if (!load(sim)) throw std::runtime_error("the section does not load");
        sim.Sohr.Papka = dir;
        Write(dir / "Save.sav", bytes);
        Write(dir / "GID.bmp", "picture");
        Write(dir / "Speed.bmp", "picture");
        if (VosstanovitSostoyanie(sim)) result = RezultatChteniya::Ok;
        NastroikiIzZagolovka(sim);
    }
    ~Restored() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

bool LoadTest(Sim& sim) { return testing::LoadTestSection(sim); }
bool LoadBuiltin(Sim& sim) { return LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"); }

// The speed charts' scrolling as their window does it: the column of the
// current second is moved back by half the chart when it reaches the edge.
class SkorostnyeGrafiki final : public ITrainGraphs {
public:
    void SdvigGrafSkorost(int& k) override {
        if (k >= 1800) k -= 900;
    }
};

// The state after a simulated day on the built-in section, with trains on
// the line, in the queues and standing, routes set and commands pending, is
// written, read back into a fresh model and written again: the same bytes,
// and the same value in every saved field.
TEST(SaveFile, SaveLoadSaveAfterADayOnTheBuiltinSection) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    testing::BezAvtomatiki bez;
    sim.Formirovanie = &bez;
    SkorostnyeGrafiki grafiki;
    sim.S.graphs = &grafiki;
    sim.CheckBox_Dokl = false;
    sim.Nastroiki.Avtom_Formir = true;
    sim.Nom_Prikaza = 17;
    ASSERT_TRUE(LoadBuiltin(sim));
    StartClock(sim);
    for (long long i = 0; i < 24LL * 3600 * 10 + 5; ++i) Takt(sim);

    // Standing cars: the locomotive of a standing train uncoupled.
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid == 1 && t.Skor == 0 && t.Sekz_Gol == t.Sekz_Hv && Otcepka(sim, t, 0)) break;
    }
    testing::MarshrutyDlyaSohraneniya(sim);

    int on_line = 0, queued = 0, standing = 0;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const int vid = sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid;
        on_line += vid >= 1 && vid <= 5;
        queued += vid == 0;
        standing += vid == 6;
    }
    ASSERT_GT(on_line, 0);
    ASSERT_GT(queued, 0);
    ASSERT_GT(standing, 0);
    ASSERT_FALSE(sim.M.Ust_Marsh.empty());
    ASSERT_FALSE(sim.M.Komandi.empty());
    ASSERT_EQ(sim.Clock.Den, 2);

    const std::string first = Snapshot(sim);
    const std::string digest = SavedStateDigest(sim);
    Restored r(LoadBuiltin, first, "day");
    ASSERT_EQ(r.result, RezultatChteniya::Ok);
    EXPECT_TRUE(r.dialogs.shown.empty());
    EXPECT_EQ(FirstDifference(SavedStateDigest(r.sim), digest), "");
    const std::string second = Snapshot(r.sim);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
    EXPECT_EQ(FirstDifference(SavedStateDigest(r.sim), digest), "");
}

// The layout of the file by its own small cases, each a row.
TEST(SaveFile, Layout) {
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an empty run: blocks 7, 8 and 12 are their tags alone, the length a multiple of 16",
         [] {
             TestLine l("empty");
             const std::string b = Snapshot(l.sim);
             auto padded = [](std::size_t n) { return 16 + (n + 15) / 16 * 16; };
             const std::size_t expected = padded(26) + padded(ts::kLamps) + padded(8 * ts::kSwitches) +
                                          padded(ts::kSections) + padded(8 * ts::kStretches) +
                                          padded(l.sim.M.Mig_Sost.size()) + 16 + 16 +
                                          padded(4 * ts::kStations) + padded(8 * l.sim.M.Zadan_DSP.Count()) +
                                          padded(16) + 16;
             EXPECT_EQ(b.size(), expected);
             EXPECT_EQ(b.size() % 16, 0u);
             EXPECT_EQ(b.substr(b.size() - 16), "--------------12");
             const std::size_t seven = b.find("---------------7");
             ASSERT_NE(seven, std::string::npos);
             EXPECT_EQ(b.substr(seven + 16, 32), "---------------8---------------9");
         }},
        {"block 1: 16 tag bytes, 26 header bytes, 6 FFh",
         [] {
             TestLine l("block1");
             UstVremya(l.sim.Clock, 13, 45, 7, 3);
             l.sim.Clock.Den = 28;
             l.sim.Clock.Mesyac = 2;
             l.sim.Clock.Koord_Graf_Skor = 0x1234;
             l.sim.Nom_Prikaza = 9;
             const std::string b = Snapshot(l.sim);
             EXPECT_EQ(b.substr(0, 16), "---------------1");
             const std::string h = b.substr(16, 26);
             EXPECT_EQ(static_cast<unsigned char>(h[0]), 0x08);
             EXPECT_EQ(static_cast<unsigned char>(h[1]), 0x48);
             EXPECT_EQ(h.substr(2, 6), std::string("\x0D\x2D\x07\x03\x1C\x02", 6));
             EXPECT_EQ(h.substr(13, 2), "\x12\x34");
             EXPECT_EQ(h[18], 9);
             // The design values of the run settings.
             EXPECT_EQ(h.substr(19, 7), std::string("\x00\x02\x05\x02\x05\x02\x05", 7));
             EXPECT_EQ(b.substr(42, 6), std::string(6, '\xFF'));
             EXPECT_EQ(b.substr(48, 16), "---------------2");
         }},
        {"a train's Polog 0001E240h at bytes 32-35 of its record, big-endian words",
         [] {
             TestLine l("polog");
             auto t = std::make_unique<TRec_Poezd>();
             t->Vid = 1;
             t->Polog = 0x0001E240;
             t->Nomer = 0x0A0B;
             t->Stoyanka = 0xFFFE;
             l.sim.M.Poezd.Add(std::move(t));
             const std::string b = Snapshot(l.sim);
             const std::size_t rec = b.size() - 80;
             EXPECT_EQ(b.substr(rec - 16, 16), "--------------12");
             EXPECT_EQ(b.substr(rec + 32, 4), std::string("\x00\x01\xE2\x40", 4));
             EXPECT_EQ(b.substr(rec + 6, 2), "\x0A\x0B");
             EXPECT_EQ(b.substr(rec + 58, 2), "\xFF\xFE");
         }},
        {"every field of a train record at its bytes",
         [] {
             TestLine l("train_bytes");
             auto t = std::make_unique<TRec_Poezd>();
             // Each byte of the record holds its offset + 1, the zero bytes 0.
             t->Vid = 1;
             t->Napr = 2;
             t->Dlina = 0x0304;
             t->Ves = 5;
             t->Tip = 6;
             t->Nomer = 0x0708;
             t->St_Otpr = 9;
             t->St_Nazn = 10;
             t->Ojidanie = 0x0B0C;
             t->Vrem_Podhoda = 0x0D0E;
             t->Sek_Obnovl = 15;
             t->Sost_Podhoda = 16;
             t->Vrem_Stoyanki = 0x1112;
             t->Nom_Ocheredi = 19;
             t->Poz_v_Ocheredi = 20;
             t->Faza = 24;
             t->Sekz_Gol = 0x191A;
             t->Sekz_Hv = 0x1B1C;
             t->Do_Konca_Gol = 0x1D1E;
             t->Do_Konca_Hv = 0x1F20;
             t->Polog = 0x21222324;
             t->Skor = 0x2526;
             t->Skor_Max = 0x2728;
             t->Skor_Cel = 0x292A;
             t->Uskor = 43;
             t->Uskor_Max = 44;
             t->Torm_Max = 45;
             t->Shag_Uskor = 46;
             t->Shag_Torm = 47;
             t->Zapas_Torm = 48;
             t->Rejim = 49;
             t->Zapas_Par = 51;
             t->Ogr_Par = 52;
             t->Zapas_Skor = 0x3536;
             t->Ogr_Pred = 0x3738;
             t->Treb_Stoyanka = 0x393A;
             t->Stoyanka = 0x3B3C;
             t->Zaderjka = 61;
             t->GID_Minut = 62;
             t->GID_Metka = 63;
             t->GID_Sost = 64;
             t->GID_X = 0x4142;
             t->GID_Y = 0x4344;
             t->Dokl_Taimer = 69;
             t->Dokl_Min = 70;
             t->Dokl_Vid = 71;
             t->Vozrast = 72;
             t->Do_Ostanovki = 0x494A;
             t->St_Ostanovki = 77;
             t->Oshibka_Sekz = 1;  // working state, not saved
             l.sim.M.Poezd.Add(std::move(t));
             const std::string b = Snapshot(l.sim);
             const std::string rec = b.substr(b.size() - 80);
             for (int i = 0; i < 80; ++i) {
                 const bool zero = (i >= 20 && i <= 22) || i == 49 || i == 74 || i == 75 || i >= 77;
                 EXPECT_EQ(static_cast<unsigned char>(rec[static_cast<std::size_t>(i)]), zero ? 0 : i + 1) << i;
             }
         }},
        {"every saved field of the switches, stretches, commands, routes, stations and throats at its bytes",
         [] {
             TestLine l("record_bytes");
             Model& m = l.sim.M;
             // The first two records of each, the second's bytes from 11h on.
             for (std::uint8_t k : {0, 1}) {
                 const auto v = [k](int n) { return static_cast<std::uint8_t>(k * 0x10 + n); };
                 m.Strel.GetItem(k + 1) = TRec_Strel{v(1), v(2), v(3), v(4)};
                 TRec_Peregon& p = m.Pereg.GetItem(k + 1);
                 p.Napr = v(1);
                 p.Zapros_Napr = v(2);
                 p.Taimer_Napr = v(3);
                 p.Faza_Napr = v(4);
                 p.Taimer_Zvonka = v(5);
                 p.Faza_Zvonka = v(6);
                 p.Podsvet = 9;  // not saved
                 m.Komandi.push_back(TKomanda{v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8)});
                 m.Ust_Marsh.push_back(TUst_Marsh{v(1), v(2), v(3), v(4)});
                 TRec_Stanz& s = m.Stanz.GetItem(k + 1);
                 s.Taimer_Razr_Ch = v(1);
                 s.Faza_Razr_Ch = v(2);
                 s.Taimer_Razr_N = v(3);
                 s.Faza_Razr_N = v(4);
                 TRec_Zadan_DSP& z = m.Zadan_DSP.GetItem(k);
                 z.Put = v(1);
                 z.Chetnost = v(2);
                 z.Taimer = v(3);
                 z.Faza = v(4);
                 z.Taimer_Zaprosa = v(5);
                 z.Taimer_Avto = v(6);
             }
             const std::string b = Snapshot(l.sim);
             auto first = [&b](const char* tag, std::size_t n) { return b.substr(b.find(tag) + 16, n); };
             const std::string eight("\x01\x02\x03\x04\x00\x00\x00\x00\x11\x12\x13\x14\x00\x00\x00\x00", 16);
             const std::string six("\x01\x02\x03\x04\x05\x06\x00\x00\x11\x12\x13\x14\x15\x16\x00\x00", 16);
             EXPECT_EQ(first("---------------3", 16), eight);
             EXPECT_EQ(first("---------------5", 16), six);
             EXPECT_EQ(first("---------------7", 16),
                       std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x11\x12\x13\x14\x15\x16\x17\x18", 16));
             EXPECT_EQ(first("---------------8", 8), std::string("\x01\x02\x03\x04\x11\x12\x13\x14", 8));
             EXPECT_EQ(first("---------------9", 8), std::string("\x01\x02\x03\x04\x11\x12\x13\x14", 8));
             EXPECT_EQ(first("--------------10", 16), six);
         }},
        {"a section Sost 2, Napr 1, Manevr 0, Zanyata 1 is the byte 16h and reads back",
         [] {
             TestLine l("section");
             TRec_Sekziya& s = l.sim.M.Sekziya.GetItem(ts::St2_I);
             s = TRec_Sekziya{2, 1, 0, 1};
             // An occupied section has its record over it: a shunting engine.
             testing::Mesto engine;
             engine.vid = 5;
             engine.napr = 0;
             engine.gol = engine.hv = ts::St2_2;
             engine.do_gol = 100;
             engine.do_hv = 300;
             engine.dlina = 200;
             testing::PostavitRuchnoi(l.sim, engine, 4001);
             l.sim.M.Sekziya.GetItem(ts::St2_2) = TRec_Sekziya{1, 0, 1, 1};
             const std::string b = Snapshot(l.sim);
             const std::size_t four = b.find("---------------4") + 16;
             EXPECT_EQ(static_cast<unsigned char>(b[four + ts::St2_I]), 0x16);
             EXPECT_EQ(static_cast<unsigned char>(b[four + ts::St2_2]), 0x19);
             Restored r(LoadTest, b, "section_r");
             ASSERT_EQ(r.result, RezultatChteniya::Ok);
             const TRec_Sekziya& back = r.sim.M.Sekziya.GetItem(ts::St2_I);
             EXPECT_EQ(back.Sost, 2);
             EXPECT_EQ(back.Napr, 1);
             EXPECT_EQ(back.Manevr, 0);
             EXPECT_EQ(back.Zanyata, 1);
             EXPECT_EQ(r.sim.M.Sekziya.GetItem(ts::St2_2).Manevr, 1);
         }},
        {"version 0845h is refused with the longer text, 0846h and 0847h are read",
         [] {
             TestLine l("version");
             std::string b = Snapshot(l.sim);
             for (int low : {0x45, 0x46, 0x47, 0x48, 0x49}) {
                 b[17] = static_cast<char>(low);
                 Restored r(LoadTest, b, "version_r");
                 const bool ok = low >= 0x46 && low <= 0x48;
                 EXPECT_EQ(r.result == RezultatChteniya::Ok, ok) << low;
                 if (!ok) {
                     ASSERT_EQ(r.dialogs.shown.size(), 1u);
                     EXPECT_EQ(r.dialogs.shown[0].text, kTekstDrugayaVersiya);
                     EXPECT_EQ(r.dialogs.shown[0].caption, "Ошибка!");
                     EXPECT_TRUE(r.dialogs.shown[0].systemModal);
                 }
             }
             // Another version whose sizes do not fit gets the short text:
             // the version is tested last.
             b[17] = 0x45;
             b.resize(b.size() - 16);
             Restored r(LoadTest, b, "version_short");
             ASSERT_EQ(r.dialogs.shown.size(), 1u);
             EXPECT_EQ(r.dialogs.shown[0].text, kTekstNevernFormat);
         }},
        {"three numbered copies: Save03 dropped, 02 -> 03, 01 -> 02, the previous Save.sav -> 01",
         [] {
             TestLine l("rotation");
             l.sim.Nastroiki_Faila.Sohr_Kajd = true;
             l.sim.Nastroiki_Faila.Vsego_Zagr = 3;
             Write(l.File("Save.sav"), "current");
             Write(l.File("Save01.sav"), "one");
             Write(l.File("Save02.sav"), "two");
             Write(l.File("Save03.sav"), "three");
             Sohr_Sost(l.sim, true);
             EXPECT_EQ(Read(l.File("Save01.sav")), "current");
             EXPECT_EQ(Read(l.File("Save02.sav")), "one");
             EXPECT_EQ(Read(l.File("Save03.sav")), "two");
             EXPECT_FALSE(fs::exists(l.File("Save04.sav")));
             EXPECT_EQ(Read(l.File("Save.sav")), l.sim.Sohr.Sohr_Potok);
             EXPECT_FALSE(fs::exists(l.File("Save.sav.tmp")));
             // Without the numbered copies the previous save becomes Save.bak.
             l.sim.Nastroiki_Faila.Sohr_Kajd = false;
             const std::string before = Read(l.File("Save.sav"));
             Write(l.File("Save.bak"), "old backup");
             l.sim.Clock.Sek = 30;
             Sohr_Sost(l.sim, true);
             EXPECT_EQ(Read(l.File("Save.bak")), before);
             EXPECT_EQ(Read(l.File("Save01.sav")), "current");
             EXPECT_NE(Read(l.File("Save.sav")), before);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// Damaged files and files of other data are refused with their message,
// the data error is set, nothing reaches the model and the file stays on
// the disk as it was.
TEST(SaveFile, DamagedFilesAreRefusedAndLeftAsTheyAre) {
    TestLine l("damaged_src");
    l.MakeBusy();
    const std::string good = Snapshot(l.sim);
    const std::size_t trains_at = good.find("--------------12") + 16;
    const std::size_t commands_at = good.find("---------------7") + 16;
    const std::size_t routes_at = good.find("---------------8") + 16;
    ASSERT_GE(l.sim.M.Komandi.size(), 1u);
    ASSERT_GE(l.sim.M.Ust_Marsh.size(), 1u);
    // The records of the first queued train and of the train on the line.
    std::size_t queued_at = 0, line_at = 0;
    for (std::size_t i = 0; i < l.sim.M.Poezd.Count(); ++i) {
        const int vid = l.sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid;
        if (vid == 0 && queued_at == 0) queued_at = trains_at + 80 * i;
        if (vid == 1 && line_at == 0) line_at = trains_at + 80 * i;
    }
    ASSERT_NE(queued_at, 0u);
    ASSERT_NE(line_at, 0u);

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* text;
    };
    auto set = [](std::size_t at, unsigned v) { return [at, v](std::string& b) { b[at] = static_cast<char>(v); }; };
    auto add = [](std::size_t at, int d) {
        return [at, d](std::string& b) { b[at] = static_cast<char>(static_cast<unsigned char>(b[at]) + d); };
    };
    const Case cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, kTekstNevernFormat},
        {"cut inside the header", [](std::string& b) { b.resize(30); }, kTekstNevernFormat},
        {"cut inside the trains", [](std::string& b) { b.resize(b.size() - 40); }, kTekstNevernFormat},
        {"cut in the last fill", [](std::string& b) { b.resize(b.size() - 1); }, kTekstNevernFormat},
        {"one block of fill too many", [](std::string& b) { b += std::string(16, '\xFF'); }, kTekstNevernFormat},
        {"train count one more", add(16 + 16, 1), kTekstNevernFormat},
        {"train count one less", add(16 + 16, -1), kTekstNevernFormat},
        {"route count one more", add(16 + 15, 1), kTekstNevernFormat},
        {"command count one less", add(16 + 17, -1), kTekstNevernFormat},
        {"version 0745h", set(16, 0x07), kTekstDrugayaVersiya},
        {"selected station beyond the stations", set(16 + 8, ts::kStations + 1), kTekstNevernFormat},
        {"hour 24", set(16 + 2, 24), kTekstNevernFormat},
        {"month 13", set(16 + 7, 13), kTekstNevernFormat},
        {"queue number beyond the queues", set(queued_at + 18, 2), kTekstNevernFormat},
        {"head section beyond the sections", set(line_at + 24, 0x01), kTekstNevernFormat},
        {"tail section beyond the sections", set(line_at + 27, ts::kSections), kTekstNevernFormat},
        {"train kind 7", set(line_at, 7), kTekstNevernFormat},
        {"queued train of kind 255", set(queued_at, 255), kTekstNevernFormat},
        {"technical stop at a station beyond the stations", set(line_at + 76, ts::kStations + 1),
         kTekstNevernFormat},
        {"command of a station beyond the stations", set(commands_at, ts::kStations + 1), kTekstNevernFormat},
        {"route of a station beyond the stations", set(routes_at, 200), kTekstNevernFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        ASSERT_NE(bad, good);
        Restored r(LoadTest, bad, "damaged");
        EXPECT_NE(r.result, RezultatChteniya::Ok);
        EXPECT_EQ(r.sim.M.Oshibka_Dannih, 1);
        ASSERT_EQ(r.dialogs.shown.size(), 1u);
        EXPECT_EQ(r.dialogs.shown[0].text, c.text);
        EXPECT_EQ(r.dialogs.shown[0].caption, "Ошибка!");
        EXPECT_EQ(r.dialogs.shown[0].icon, BoxIcon::Error);
        EXPECT_TRUE(r.dialogs.shown[0].systemModal);
        EXPECT_EQ(r.sim.M.Poezd.Count(), 0u);
        EXPECT_TRUE(r.sim.M.Komandi.empty());
        EXPECT_EQ(Read(r.dir / "Save.sav"), bad);
        EXPECT_TRUE(fs::exists(r.dir / "GID.bmp"));
    }
    // The undamaged file reads.
    Restored r(LoadTest, good, "undamaged");
    EXPECT_EQ(r.result, RezultatChteniya::Ok);
    EXPECT_EQ(r.sim.M.Oshibka_Dannih, 0);
}

// Where block k's data begins in a save's bytes.
std::size_t Blok(const std::string& b, int k) {
    const std::string t = std::string(k < 10 ? 15 : 14, '-') + std::to_string(k);
    const std::size_t at = b.find(t);
    if (at == std::string::npos) throw std::runtime_error("no block " + std::to_string(k));
    return at + 16;
}

// What a run may report of a train whose motion the file gave: nothing, or
// (Nadzor) the train supervision's reports (caption "Error": over its
// limit, off its way, past the kilometre it should be at), which a damaged
// direction within what the section allows gives as a driver's fault
// would, or (Dvijenie) those and the interlocking's report of a train run
// into an occupied section, which a damaged speed or acceleration of a
// train standing before one gives.
enum class Dopusk { Nichego, Nadzor, Dvijenie };

// The boxes of errors a run showed (the dispatcher's messages are none),
// less what `dopusk` allows.
std::string Oshibki(const RecordingDialogs& d, Dopusk dopusk = Dopusk::Nichego) {
    std::string s;
    for (const BoxRequest& b : d.shown) {
        if (b.icon != BoxIcon::Error && !b.standardErrorDialog) continue;
        if (dopusk != Dopusk::Nichego && b.caption == "Error") continue;
        if (dopusk == Dopusk::Dvijenie && b.text.starts_with("Повторное замыкание секции")) continue;
        s += "[" + b.caption + "] " + b.text + "\n";
    }
    return s;
}

// `minut` simulated minutes from a restored state: the faults they raised
// and the error boxes they showed, "" when none.
std::string MinutaOt(Sim& sim, RecordingDialogs& dialogs, Dopusk dopusk = Dopusk::Nichego, int minut = 1) {
    const std::size_t before = dialogs.shown.size();
    StartClock(sim);
    std::string fault;
    for (int i = 0; i < 600 * minut && fault.empty() && sim.Clock.Running; ++i) {
        try {
            Takt(sim);
        } catch (const std::exception& e) {
            fault = std::string("fault: ") + e.what() + "\n";
        }
    }
    RecordingDialogs after;
    after.shown.assign(dialogs.shown.begin() + static_cast<std::ptrdiff_t>(before), dialogs.shown.end());
    return fault + Oshibki(after, dopusk);
}

// Every value of a save is checked against what the section allows: each
// field at a value no run of this section can reach is refused; at the
// edges of what it allows the file loads and runs a simulated minute
// without an error.
TEST(SaveFile, EachFieldIsCheckedAgainstTheSection) {
    TestLine l("fields_src");
    l.MakeBusy();
    // A task at station 2's first throat and station 1's group on track 2.
    l.sim.M.Zadan_DSP.GetItem(0).Put = 2;
    l.sim.M.Osob_Sost[0] = 2;
    const std::string good = Snapshot(l.sim);
    // The records of the train on the stretch, of the standing cars, of a queued train.
    std::size_t train = 0, cars = 0, queued = 0;
    for (std::size_t i = 0; i < l.sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = l.sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid == 1) train = Blok(good, 12) + 80 * i;
        if (t.Vid == 6) cars = Blok(good, 12) + 80 * i;
        if (t.Vid == 0) queued = Blok(good, 12) + 80 * i;
    }
    ASSERT_NE(queued, 0u);
    ASSERT_NE(train, 0u);
    ASSERT_NE(cars, 0u);
    const TRec_Poezd& t2001 = l.sim.M.Poezd.GetItem(static_cast<long long>((train - Blok(good, 12)) / 80));
    ASSERT_EQ(t2001.Napr, 1);
    ASSERT_EQ(l.sim.M.Sekziya.GetItem(t2001.Sekz_Gol).Sost, 1);
    const int ahead = SledSekz(l.sim, t2001.Sekz_Gol, 1);
    ASSERT_EQ(l.sim.M.Sekziya.GetItem(ahead).Sost, 0);
    const int dlina_gol = DlinaSekz(l.sim, t2001.Sekz_Gol);
    ASSERT_GT(t2001.Skor, 13);
    ASSERT_EQ(t2001.Stoyanka, 0);
    ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
    ASSERT_EQ(l.sim.M.Ust_Marsh.size(), 1u);

    const std::size_t z = Blok(good, 1), lamps = Blok(good, 2), sw = Blok(good, 3), sec = Blok(good, 4),
                      str = Blok(good, 5), mig = Blok(good, 6), cmd = Blok(good, 7), rts = Blok(good, 8),
                      stz = Blok(good, 9), thr = Blok(good, 10), osob = Blok(good, 11);
    using Damage = std::vector<std::pair<std::size_t, unsigned>>;  // offset, byte
    auto w16 = [](std::size_t at, unsigned v) { return Damage{{at, v >> 8 & 0xFF}, {at + 1, v & 0xFF}}; };
    struct Case {
        const char* what;
        Damage damage;
        bool refused;
    };
    Damage issue = {{train + 1, 251}, {train + 32, 0x80}, {train + 33, 0}, {train + 34, 0}, {train + 35, 0}};
    for (auto& d : w16(train + 36, 11776)) issue.push_back(d);
    const Case cases[] = {
        // The header.
        {"31 February", {{z + 6, 31}, {z + 7, 2}}, true},
        {"28 February", {{z + 6, 28}, {z + 7, 2}}, false},
        {"day and month 0 (1 January)", {{z + 6, 0}, {z + 7, 0}}, false},
        {"a selection running out with no station selected", {{z + 8, 0}, {z + 9, 5}}, true},
        {"station 2 selected for 5 s", {{z + 8, 2}, {z + 9, 5}, {z + 10, 3}}, false},
        {"the selection's phase 10", {{z + 8, 2}, {z + 9, 5}, {z + 10, 10}}, true},
        {"blink flag 2", {{z + 11, 2}}, true},
        {"blink counter 11", {{z + 12, 11}}, true},
        {"blink counter 10", {{z + 12, 10}}, false},
        // Lamps, switches, sections, stretches, blink entries.
        {"lamp state 5", {{lamps + ts::Sw1_Obsh, 5}}, true},
        {"lamp state 4 (an open shunting signal)", {{lamps + ts::St1_Exit_2, 4}}, false},
        {"switch position 2", {{sw + 0, 2}}, true},
        {"switch request 3", {{sw + 1, 3}}, true},
        {"switch thrown to reverse, 4 s left at phase 9", {{sw + 1, 1}, {sw + 2, 4}, {sw + 3, 9}}, false},
        {"switch timer 5", {{sw + 1, 1}, {sw + 2, 5}}, true},
        {"switch phase 10", {{sw + 3, 10}}, true},
        {"section state 3", {{sec + ts::St2_I, 0x03}}, true},
        {"section bit 5", {{sec + ts::St2_I, 0x20}}, true},
        {"section 16h: locked, odd, occupied flag (read back as it stands)", {{sec + ts::St2_I, 0x16}}, false},
        {"the section ahead of the train occupied with no train on it", {{sec + static_cast<std::size_t>(ahead), 0x15}},
         true},
        {"the train's head section free", {{sec + t2001.Sekz_Gol, 0x00}}, true},
        {"stretch direction 2", {{str + 0, 2}}, true},
        {"stretch request 3", {{str + 1, 3}}, true},
        {"stretch timer 4", {{str + 1, 0}, {str + 2, 4}}, true},
        {"stretch phase 10", {{str + 3, 10}}, true},
        {"bell timer 61", {{str + 4, 61}}, true},
        {"bell ringing 60 s at phase 9", {{str + 4, 60}, {str + 5, 9}}, false},
        {"bell phase 10", {{str + 5, 10}}, true},
        {"blink entry half 2", {{mig, 0x02}}, true},
        {"blink entry back to state 5", {{mig, 0x51}}, true},
        {"blink entry back to green", {{mig, 0x31}}, false},
        // Commands and routes.
        {"command of station 0", {{cmd, 0}}, true},
        {"command code 8", {{cmd + 3, 8}}, true},
        {"command phase 10", {{cmd + 5, 10}}, true},
        {"route of kind 4", {{rts + 3, 4}}, true},
        {"route with keys the station's tables do not have", {{rts + 2, 99}}, true},
        // Stations, throats, special states.
        {"departure permission 121 s", {{stz + 0, 121}}, true},
        {"departure permission 120 s", {{stz + 0, 120}, {stz + 1, 9}}, false},
        {"permission phase 10", {{stz + 3, 10}}, true},
        {"a task on track 200 (100А), which the station does not have", {{thr + 0, 200}}, true},
        {"a task's parity 2", {{thr + 1, 2}}, true},
        {"a task's phase 10", {{thr + 3, 10}}, true},
        {"a task suspended (timer 255)", {{thr + 2, 255}}, false},
        {"group 0 on track 9, which station 1 does not have", {{osob + 0, 9}}, true},
        {"group 0 on track 3", {{osob + 0, 3}}, false},
        // Trains.
        {"direction 251, position 80000000h, speed 11776", issue, true},
        {"direction 251", {{train + 1, 251}}, true},
        {"position 80000000h", {{train + 32, 0x80}}, true},
        {"speed 11776", w16(train + 36, 11776), true},
        {"speed 556", w16(train + 36, 556), true},
        {"top speed 556", w16(train + 38, 556), true},
        {"target speed 556", w16(train + 40, 556), true},
        {"previous limit 556", w16(train + 54, 556), true},
        {"phase 10", {{train + 23, 10}}, true},
        {"consist kind 13", {{train + 5, 13}}, true},
        {"head section 0", w16(train + 24, 0), true},
        {"head a metre beyond its section", w16(train + 28, static_cast<unsigned>(dlina_gol + 10)), true},
        {"tail of the standing cars beyond their section", w16(cars + 30, 0xFFFF), true},
        {"length 0", w16(train + 2, 0), true},
        {"length a decimetre more than its sections hold", w16(train + 2, t2001.Dlina + 1u), true},
        {"the head moved one section on", w16(train + 24, static_cast<unsigned>(ahead)), true},
        {"technical stop at station 4", {{train + 76, 4}}, true},
        {"technical stop at station 2", {{train + 76, 2}}, false},
        {"bound for station 40, beyond the section", {{train + 9, 40}}, false},
        {"a queued train of length 0", w16(queued + 2, 0), true},
        {"the moving train as having stood 5 s", w16(train + 58, 5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        for (const auto& [at, v] : c.damage) bad[at] = static_cast<char>(v);
        ASSERT_NE(bad, good);
        Restored r(LoadTest, bad, "fields");
        if (c.refused) {
            EXPECT_NE(r.result, RezultatChteniya::Ok);
            EXPECT_EQ(r.dialogs.shown.size(), 1u);
            if (!r.dialogs.shown.empty()) {
                EXPECT_EQ(r.dialogs.shown[0].text, kTekstNevernFormat);
            }
            EXPECT_EQ(Read(r.dir / "Save.sav"), bad);
            EXPECT_EQ(r.sim.M.Poezd.Count(), 0u);
            continue;
        }
        EXPECT_EQ(r.result, RezultatChteniya::Ok);
        if (r.result == RezultatChteniya::Ok) {
            EXPECT_EQ(MinutaOt(r.sim, r.dialogs), "");
        }
    }
    Restored r(LoadTest, good, "fields_good");
    ASSERT_EQ(r.result, RezultatChteniya::Ok);
    EXPECT_EQ(MinutaOt(r.sim, r.dialogs), "");
}

// Two trains are never on one section; a shunting movement or standing
// cars may share one.  A save with a record written twice: the freight
// train on the line twice is refused; the standing cars twice load and run
// on.
TEST(SaveFile, ATrainRecordedTwiceIsRefused) {
    TestLine l("twice");
    l.MakeBusy();
    const std::string good = Snapshot(l.sim);
    for (int vid : {1, 6}) {
        SCOPED_TRACE(vid);
        std::size_t i = 0;
        while (l.sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid != vid) ++i;
        const std::size_t zapis = Blok(good, 12) + 80 * i;
        std::string bad = good + good.substr(zapis, 80);  // block 12 is the last and ends on a whole record
        bad[16 + 16] = static_cast<char>(bad[16 + 16] + 1);
        Restored r(LoadTest, bad, "twice_r");
        EXPECT_EQ(r.result == RezultatChteniya::Ok, vid == 6);
        if (r.result == RezultatChteniya::Ok) {
            EXPECT_EQ(MinutaOt(r.sim, r.dialogs), "");
        }
    }
}

// A train standing at a staffed station that is not its destination is
// asked about and sent on by the throat ahead: one facing the end of the
// section there (a damaged direction) is refused; one that has arrived
// there, or faces into the section, loads.
TEST(SaveFile, ATrainWaitingToLeaveWhereNoStretchLeadsIsRefused) {
    struct Case {
        int napr, st_nazn;
        bool ok;
    };
    const Case cases[] = {{1, 1, false}, {1, 3, true}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.napr) + " bound for " + std::to_string(c.st_nazn));
        TestLine l("no_stretch");
        l.sim.M.Stanz.GetItem(3).Est_DSP = 1;  // station 3 staffed; its odd end leads out of the section
        testing::Mesto m;
        m.vid = 1;
        m.napr = c.napr;
        m.gol = m.hv = ts::St3_I;
        m.do_gol = 100;
        m.do_hv = 600;
        m.dlina = 500;
        TRec_Poezd& t = testing::PostavitRuchnoi(l.sim, m, 2001);
        t.St_Nazn = static_cast<std::uint8_t>(c.st_nazn);
        t.Polog = 1000;
        SohrObraz img;
        EXPECT_EQ(RazobratSohr(l.sim, Snapshot(l.sim), img) == RezultatChteniya::Ok, c.ok) << img.Oshibka;
    }
}

// Taking a save apart walks its trains over the track as its own switches
// and special states set it, and leaves the model's as they were.
TEST(SaveFile, TakingASaveApartLeavesTheModelAsItWas) {
    TestLine l("apart");
    l.MakeBusy();
    l.sim.M.Strel.GetItem(1).Polojenie = 1;
    l.sim.M.Osob_Sost[0] = 2;
    const std::string save = Snapshot(l.sim);
    l.sim.M.Strel.GetItem(1).Polojenie = 0;
    l.sim.M.Osob_Sost[0] = 3;
    const TRec_Strel* zapis = &l.sim.M.Strel.GetItem(1);
    SohrObraz img;
    ASSERT_EQ(RazobratSohr(l.sim, save, img), RezultatChteniya::Ok);
    EXPECT_EQ(img.Bloki.Strel.GetItem(1).Polojenie, 1);
    EXPECT_EQ(img.Bloki.Osob_Sost[0], 2);
    EXPECT_EQ(l.sim.M.Strel.GetItem(1).Polojenie, 0);
    EXPECT_EQ(l.sim.M.Osob_Sost[0], 3);
    EXPECT_EQ(&l.sim.M.Strel.GetItem(1), zapis);
}

// A consist kind is one of the kinds 0 to 11 the texts name, for a freight
// train also one the formation plan gives its freight trains (the plan
// row's cargo kind), never the locomotive cut off (12) but for a shunting
// movement; a queued train goes by its number.
TEST(SaveFile, AConsistKindIsOneTheTrainCanHave) {
    std::string text = testing::kTestSectionText;
    const std::string row = "1155, 2001, 0, 0, 1, 3, 0,";
    ASSERT_NE(text.find(row), std::string::npos);
    text.replace(text.find(row), row.size(), "1155, 2001, 0, 0, 1, 3, 20,");
    // A passenger train of 14 cars: 14 is no cargo kind.
    const std::string pass = " 755,  601, 0, 0, 1, 3, 8,";
    ASSERT_NE(text.find(pass), std::string::npos);
    text.replace(text.find(pass), pass.size(), " 755,  601, 0, 0, 1, 3, 14,");
    struct Case {
        int nomer, tip;
        bool ok;
    };
    const Case cases[] = {
        {2001, 11, true}, {2001, 20, true}, {2001, 12, false}, {2001, 21, false}, {2001, 14, false},
        {601, 2, true},   {601, 20, false}, {601, 12, false},  {0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nomer) + " of kind " + std::to_string(c.tip));
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(testing::LoadTestSectionText(sim, text));
        auto t = std::make_unique<TRec_Poezd>();
        t->Nomer = static_cast<std::uint16_t>(c.nomer);
        t->Tip = static_cast<std::uint8_t>(c.tip);
        t->Dlina = 3000;
        sim.M.Poezd.Add(std::move(t));
        SohrObraz img;
        EXPECT_EQ(RazobratSohr(sim, Snapshot(sim), img) == RezultatChteniya::Ok, c.ok) << img.Oshibka;
    }
}

// A train across a switch set against it (run through from its heel) has
// its tail behind its head only walking from the tail forward: its save
// loads.  The same train with its tail on a track that leads to it neither
// way is refused.
TEST(SaveFile, ATrainAcrossASwitchSetAgainstItLoads) {
    for (int hvost : {ts::St1_2, ts::St3_2}) {
        SCOPED_TRACE(hvost);
        TestLine l("run_through");
        // Switch 1 (section 5) set so that going back from it leads to
        // track I, while the train came from track 2 over section 4.
        for (std::uint8_t pol : {0, 1}) {
            l.sim.M.Strel.GetItem(1).Polojenie = pol;
            if (SledSekz(l.sim, ts::St1_Sw1, 0) == ts::St1_I) break;
        }
        ASSERT_EQ(SledSekz(l.sim, ts::St1_Sw1, 0), ts::St1_I);
        std::vector<int> pod = {ts::St1_2, ts::St1_Sw2, ts::St1_Sw1, ts::Pereg1_First};
        for (std::size_t i = 0; i + 1 < pod.size(); ++i) ASSERT_EQ(SledSekz(l.sim, pod[i], 1), pod[i + 1]);
        pod[0] = hvost;
        testing::Mesto m;
        m.vid = 1;
        m.napr = 1;
        m.gol = ts::Pereg1_First;
        m.do_gol = DlinaSekz(l.sim, ts::Pereg1_First) - 100;
        m.hv = hvost;
        m.do_hv = 200;
        m.dlina = 100 + DlinaSekz(l.sim, ts::St1_Sw2) + DlinaSekz(l.sim, ts::St1_Sw1) + 200;
        TRec_Poezd& t = testing::PostavitRuchnoi(l.sim, m, 2001);
        t.Polog = 1000;
        for (std::size_t s = 1; s < l.sim.M.Sekziya.Count(); ++s) l.sim.M.Sekziya.GetItem(static_cast<long long>(s)) = {};
        for (int s : pod) l.sim.M.Sekziya.GetItem(s) = TRec_Sekziya{1, 1, 0, 1};
        l.sim.M.Pereg.GetItem(1).Napr = 1;
        Restored r(LoadTest, Snapshot(l.sim), "run_through_r");
        EXPECT_EQ(r.result == RezultatChteniya::Ok, hvost == ts::St1_2);
    }
}

// A save of the built-in section after nine simulated hours, with trains
// on the line, queued and standing, routes set and commands pending: made
// once for the tests that damage it.
const std::string& SohrVstroennogo() {
    static const std::string bytes = [] {
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        if (!LoadBuiltin(sim)) throw std::runtime_error("the built-in section does not load");
        StartClock(sim);
        for (long i = 0; i < 9L * 3600 * 10; ++i) Takt(sim);
        testing::MarshrutyDlyaSohraneniya(sim);
        return Snapshot(sim);
    }();
    return bytes;
}

// A train whose head the file puts on a section number the data leave
// unused (no length, no neighbours) is refused with the reader's message
// alone: looking at it is no data error of data.dat.
TEST(SaveFile, ATrainOnASectionTheDataDoNotUseIsRefused) {
    std::string bad = SohrVstroennogo();
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(LoadBuiltin(sim));
    ASSERT_EQ(SlSekz(sim.M, 280, kSlLength), 0);
    ASSERT_EQ(SlSekz(sim.M, 280, kSlNext0), 0);
    SohrObraz img;
    ASSERT_EQ(RazobratSohr(sim, bad, img), RezultatChteniya::Ok);
    std::size_t zapis = Blok(bad, 12);
    while (img.Poezda[(zapis - Blok(bad, 12)) / 80].Vid == 0) zapis += 80;
    bad[zapis + 24] = 0x01;  // head section 0118h
    bad[zapis + 25] = 0x18;
    bad[zapis + 28] = 0;     // 10 dm from its end
    bad[zapis + 29] = 10;
    EXPECT_EQ(RazobratSohr(sim, bad, img), RezultatChteniya::NevernFormat);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
}

// Every single bit of one block of the built-in section's save flipped in
// turn: the file is refused, or it loads and runs two simulated minutes
// with the duty officers' reports on, without a fault or an error box
// other than what a train's damaged motion gives (Dopusk).  (Taken as it stood, one flip in a
// hundred gave a data error within those minutes: a track the station does
// not have, a locking of an occupied section, a switch group on no track,
// a section with no length.)  The lamps' block, whose every state is
// allowed or not by its value alone, is left to the table above.
struct ChastBloka {
    int blok;
    int chast, chastei;  // the part of the block's bytes, of that many equal parts
};
void PrintTo(const ChastBloka& c, std::ostream* os) {
    *os << "block " << c.blok << ", part " << c.chast + 1 << " of " << c.chastei;
}
class BitFlips : public ::testing::TestWithParam<ChastBloka> {};

TEST_P(BitFlips, EachIsRefusedOrRunsWithoutAnError) {
    const std::string& good = SohrVstroennogo();
    const int blok = GetParam().blok;
    const std::size_t nach = Blok(good, blok);
    const std::size_t dlina = (blok == 12 ? good.size() : Blok(good, blok + 1) - 16) - nach;
    const std::size_t from = nach + dlina * static_cast<std::size_t>(GetParam().chast) / GetParam().chastei;
    const std::size_t to = nach + dlina * static_cast<std::size_t>(GetParam().chast + 1) / GetParam().chastei;
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.CheckBox_Dokl = true;
    ASSERT_TRUE(LoadBuiltin(sim));
    int loaded = 0, refused = 0;
    for (std::size_t at = from; at < to; ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
            SohrObraz img;
            if (RazobratSohr(sim, bad, img) != RezultatChteniya::Ok) {
                ++refused;
                continue;
            }
            ++loaded;
            PrimenitSohr(sim, img);
            NachatIzZagolovka(sim);
            dialogs.shown.clear();
            // The motion fields of a train record: its speeds, acceleration
            // and the driver's margins and steps (bytes 36 to 55).
            const bool dvijenie = blok == 12 && (at - nach) % 80 >= 36 && (at - nach) % 80 <= 55;
            ASSERT_EQ(MinutaOt(sim, dialogs, dvijenie ? Dopusk::Dvijenie : Dopusk::Nadzor, 2), "")
                << "byte " << at - nach << " of block " << blok << ", bit " << bit;
        }
    }
    EXPECT_GT(loaded + refused, 0);
}

INSTANTIATE_TEST_SUITE_P(SaveFile, BitFlips,
                         ::testing::Values(ChastBloka{1, 0, 1}, ChastBloka{3, 0, 1}, ChastBloka{4, 0, 1},
                                           ChastBloka{5, 0, 1}, ChastBloka{6, 0, 1}, ChastBloka{7, 0, 1},
                                           ChastBloka{8, 0, 1}, ChastBloka{9, 0, 1}, ChastBloka{10, 0, 1},
                                           ChastBloka{11, 0, 1}, ChastBloka{12, 0, 4}, ChastBloka{12, 1, 4},
                                           ChastBloka{12, 2, 4}, ChastBloka{12, 3, 4}),
                         [](const ::testing::TestParamInfo<ChastBloka>& i) {
                             return "Block" + std::to_string(i.param.blok) +
                                    (i.param.chastei > 1 ? "Part" + std::to_string(i.param.chast + 1) : "");
                         });

// A save that fails or dies at any byte of the new file leaves the previous
// "Save.sav" whole, and the copies unrotated; that file loads to the state
// it was written from.
TEST(SaveFile, InterruptedAtEveryByte) {
    TestLine l("interrupted");
    l.MakeBusy();
    Sohr_Sost(l.sim, true);
    const std::string before = Read(l.File("Save.sav"));
    const std::string digest_before = SavedStateDigest(l.sim);
    ASSERT_EQ(before, l.sim.Sohr.Sohr_Potok);
    Write(l.File("Save01.sav"), "the copy before");
    l.Steps(100);
    const std::string after = Snapshot(l.sim);
    ASSERT_NE(after, before);

    FailingDisk failing;
    l.sim.Sohr.Disk = &failing;
    for (bool kill : {false, true}) {
        failing.kill = kill;
        for (std::size_t k = 0; k < after.size(); ++k) {
            failing.limit = k;
            bool killed = false;
            try {
                Sohr_Sost(l.sim, true);
            } catch (const FailingDisk::Killed&) {
                killed = true;
            }
            ASSERT_EQ(killed, kill) << "byte " << k << (kill ? " killed" : " failed");
            ASSERT_EQ(Read(l.File("Save.sav")), before) << "byte " << k;
            ASSERT_EQ(Read(l.File("Save01.sav")), "the copy before") << "byte " << k;
            ASSERT_FALSE(fs::exists(l.File("Save02.sav"))) << "byte " << k;
            if (!kill) {
                ASSERT_FALSE(fs::exists(l.File("Save.sav.tmp"))) << "byte " << k;
            }
        }
    }
    // The failure was said once, with the system's reason, not at every
    // save that failed.
    ASSERT_EQ(l.dialogs.shown.size(), 1u);
    EXPECT_EQ(l.dialogs.shown[0].caption, "Ошибка сохранения");
    EXPECT_TRUE(l.dialogs.shown[0].text.starts_with("Не удалось записать файл Save.sav: нет места на диске.\r\n"))
        << l.dialogs.shown[0].text;
    Restored r(LoadTest, Read(l.File("Save.sav")), "interrupted_r");
    ASSERT_EQ(r.result, RezultatChteniya::Ok);
    EXPECT_EQ(FirstDifference(SavedStateDigest(r.sim), digest_before), "");

    // The disk whole again: the save goes through and rotates.
    l.sim.Sohr.Disk = &l.disk;
    Sohr_Sost(l.sim, true);
    EXPECT_EQ(Read(l.File("Save.sav")), after);
    EXPECT_EQ(Read(l.File("Save01.sav")), before);
    EXPECT_EQ(Read(l.File("Save02.sav")), "the copy before");
    EXPECT_FALSE(fs::exists(l.File("Save.sav.tmp")));
}


// The step makes the snapshot in the first step of every whole second and
// saves to disk every Sohr_Kajd_Min simulated minutes, rotating the copies.
TEST(SaveFile, SnapshotEverySecondAndTheAutosave) {
    TestLine l("autosave");
    l.sim.Clock.Sohr_Kajd_Min = 1;
    StartClock(l.sim);
    l.Steps(9);
    EXPECT_TRUE(l.sim.Sohr.Sohr_Potok.empty());
    l.Steps(1);
    ASSERT_FALSE(l.sim.Sohr.Sohr_Potok.empty());
    EXPECT_EQ(l.sim.Sohr.Sohr_Potok[16 + 4], 1);  // 00:00:01.0
    EXPECT_EQ(l.sim.Sohr.Sohr_Potok[16 + 5], 0);
    l.Steps(5);
    EXPECT_EQ(l.sim.Sohr.Sohr_Potok[16 + 4], 1);  // still the last whole second
    l.Steps(5);
    EXPECT_EQ(l.sim.Sohr.Sohr_Potok[16 + 4], 2);
    EXPECT_FALSE(fs::exists(l.File("Save.sav")));
    l.Steps(580);  // 60 s
    ASSERT_TRUE(fs::exists(l.File("Save.sav")));
    EXPECT_EQ(Read(l.File("Save.sav")), l.sim.Sohr.Sohr_Potok);
    EXPECT_EQ(l.sim.Sohr.Sohr_Potok[16 + 3], 1);  // 00:01:00.0
    EXPECT_FALSE(fs::exists(l.File("Save01.sav")));
    l.Steps(599);
    EXPECT_FALSE(fs::exists(l.File("Save01.sav")));
    l.Steps(1);
    EXPECT_TRUE(fs::exists(l.File("Save01.sav")));
    EXPECT_EQ(Read(l.File("Save.sav"))[16 + 3], 2);
    EXPECT_EQ(Read(l.File("Save01.sav"))[16 + 3], 1);
    EXPECT_TRUE(l.dialogs.shown.empty());
}

// A box opened inside a walk over the train list keeps the walk open while
// steps run under it; a train that leaves the line meanwhile is only
// marked until the walk ends.  The snapshot of each second and a save made
// then hold the trains on the line without it, and the save loads.
TEST(SaveFile, ATrainThatLeftTheLineUnderABoxIsNotSaved) {
    TestLine l("left_under_box");
    l.MakeBusy();
    // Number and kind of each record, without the one marked as gone.
    auto zapisi = [](const Sim& sim) {
        std::vector<std::pair<int, int>> v;
        for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
            if (t.Vid != kVidUdalen) v.emplace_back(t.Nomer, t.Vid);
        }
        return v;
    };
    std::size_t na_linii = l.sim.M.Poezd.Count();
    for (std::size_t i = 0; i < l.sim.M.Poezd.Count(); ++i)
        if (l.sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid == 1) na_linii = i;
    ASSERT_LT(na_linii, l.sim.M.Poezd.Count());
    const std::size_t bylo = l.sim.M.Poezd.Count();
    {
        ObhodPoezdov walk(l.sim.M);  // the step's walk that opened the box
        // It leaves as the train step takes a train off: its sections freed,
        // then its record.
        const TRec_Poezd& t = l.sim.M.Poezd.GetItem(static_cast<long long>(na_linii));
        for (unsigned s = t.Sekz_Gol;; s = SledSekz(l.sim, s, t.Napr ^ 1)) {
            ASSERT_NE(s, 0u);
            OsvobSekz(l.sim, s, &t);
            if (s == t.Sekz_Hv) break;
        }
        UdalitPoezd(l.sim.M, na_linii);
        ASSERT_EQ(l.sim.M.Poezd.Count(), bylo) << "freed while the walk held it";
        ASSERT_EQ(l.sim.M.Poezd.GetItem(static_cast<long long>(na_linii)).Vid, kVidUdalen);
        l.Steps(10);  // a whole second under the box: its snapshot
        Sohr_Sost(l.sim, true);
        const std::string& b = l.sim.Sohr.Sohr_Potok;
        const auto zhivye = zapisi(l.sim);
        EXPECT_EQ(static_cast<unsigned char>(b[16 + 16]), zhivye.size());
        EXPECT_EQ(Read(l.File("Save.sav")), b);
        Restored r(LoadTest, b, "left_under_box_r");
        ASSERT_EQ(r.result, RezultatChteniya::Ok);
        EXPECT_EQ(zapisi(r.sim), zhivye);
    }
    EXPECT_EQ(zapisi(l.sim).size(), l.sim.M.Poezd.Count()) << "freed when the walk ended";
}

// The boxes give the system's reason for a failed write in words.
TEST(SaveFile, TheSystemsReasonInWords) {
    struct Case {
        std::errc e;
        const char* text;
    };
    const Case cases[] = {
        {std::errc::no_space_on_device, "нет места на диске"},
        {std::errc::permission_denied, "нет права на запись в папку или файл"},
        {std::errc::operation_not_permitted, "нет права на запись в папку или файл"},
        {std::errc::read_only_file_system, "диск доступен только для чтения"},
        {std::errc::no_such_file_or_directory, "папка не найдена"},
        {std::errc::io_error, "ошибка ввода-вывода диска"},
        {std::errc::is_a_directory, "на месте файла стоит папка"},
        {std::errc::file_too_large, "файл слишком велик для диска"},
    };
    for (const Case& c : cases) EXPECT_EQ(TekstPrichiny(std::make_error_code(c.e)), c.text) << c.text;
    // Another reason as the system gives it.
    const std::error_code drugaya = std::make_error_code(std::errc::text_file_busy);
    EXPECT_EQ(TekstPrichiny(drugaya), drugaya.message());
    EXPECT_EQ(TekstPrichiny({EDQUOT, std::system_category()}), "исчерпана квота диска");
}

// The executed graph's picture written with every save as its window
// writes it.
struct KartinkaGID final : ITrainGraphs {
    Sim* sim = nullptr;
    std::vector<OtkazZapisi> Zapis_GID() override {
        if (auto o = ZapisatRisunok(*sim, sim->Sohr.Papka, "GID.bmp", "the executed graph")) return {*o};
        return {};
    }
};

// A file of the autosave that the disk refuses ("Save.sav", or the
// picture "GID.bmp" written after it) is said with the system's reason and
// what stays on the disk, and pauses, once; it is tried again every period
// after, silently and without pausing, until a write of it goes through;
// the next failure after that is said again.
TEST(SaveFile, AFailedAutosaveIsSaidOnceUntilAWriteSucceeds) {
    struct Case {
        const char* file;
        const char* first;  // the first box's text
        const char* left;   // what "Save.sav" holds after the failed autosaves
    };
    const Case cases[] = {
        {"Save.sav",
         "Не удалось записать файл Save.sav: нет места на диске.\r\n"
         "Файл Save.sav остался от предыдущего сохранения.\r\n"
         "Запись будет повторяться; пока она не удастся, об этом больше не сообщается.\r\n\r\n"
         "Данные записаны в save-err.sav",
         "previous"},
        {"GID.bmp",
         "Не удалось записать файл GID.bmp: нет места на диске.\r\n"
         "Файла GID.bmp нет: следующий запуск его не найдёт.\r\n"
         "Запись будет повторяться; пока она не удастся, об этом больше не сообщается.",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestLine l("autosave_again");
        KartinkaGID gid;
        gid.sim = &l.sim;
        l.sim.S.graphs = &gid;
        l.sim.Clock.Sohr_Kajd_Min = 1;
        FailingDisk full;
        full.only = std::string(c.file) + ".tmp";
        l.sim.Sohr.Disk = &full;
        Write(l.File("Save.sav"), "previous");
        StartClock(l.sim);
        l.Steps(600);  // 00:01:00.0, the first autosave
        ASSERT_EQ(l.dialogs.shown.size(), 1u);
        const BoxRequest& b = l.dialogs.shown[0];
        EXPECT_EQ(b.caption, "Ошибка сохранения");
        EXPECT_EQ(b.icon, BoxIcon::Error);
        EXPECT_EQ(b.text, c.first);
        EXPECT_FALSE(l.sim.Clock.Running);
        StartClock(l.sim);  // the dispatcher goes on
        full.written.clear();
        l.Steps(1200);      // two more periods: tried, not said, no pause
        EXPECT_EQ(l.dialogs.shown.size(), 1u);
        EXPECT_TRUE(l.sim.Clock.Running);
        EXPECT_EQ(std::count_if(full.written.begin(), full.written.end(),
                                [&](const auto& w) { return w.first == full.only; }),
                  2);
        if (c.left) {
            EXPECT_EQ(Read(l.File("Save.sav")), c.left);
        } else {
            EXPECT_EQ(Read(l.File("Save.sav"))[16 + 3], 3);  // 00:03:00.0
        }
        EXPECT_FALSE(fs::exists(l.File(full.only.c_str())));
        full.only = "none";  // room on the disk again
        l.Steps(600);
        EXPECT_EQ(Read(l.File("Save.sav"))[16 + 3], 4);  // 00:04:00.0
        EXPECT_EQ(Read(l.File("GID.bmp")), "the executed graph");
        EXPECT_EQ(l.dialogs.shown.size(), 1u);
        full.only = std::string(c.file) + ".tmp";  // full again: said again
        l.Steps(600);
        ASSERT_EQ(l.dialogs.shown.size(), 2u);
        EXPECT_EQ(l.dialogs.shown[1].text.substr(0, 45), std::string(c.first).substr(0, 45));
    }
}

// The save file is forced to the disk before it replaces the previous one;
// the pictures, which are no state, replace theirs whole but are left to
// the system to write out.
TEST(SaveFile, TheStateIsForcedToTheDiskThePicturesAreNot) {
    TestLine l("forced");
    KartinkaGID gid;
    gid.sim = &l.sim;
    l.sim.S.graphs = &gid;
    FailingDisk disk;
    disk.limit = std::string::npos;
    l.sim.Sohr.Disk = &disk;
    Sohr_Sost(l.sim, true);
    const std::vector<std::pair<std::string, bool>> expected = {{"Save.sav.tmp", true}, {"GID.bmp.tmp", false}};
    EXPECT_EQ(disk.written, expected);
    EXPECT_EQ(Read(l.File("GID.bmp")), "the executed graph");
    EXPECT_FALSE(fs::exists(l.File("GID.bmp.tmp")));
}

// Start-up removes the temporaries that a save cut off by a kill left,
// with or without "Save.sav", and nothing else.
TEST(SaveFile, StartUpRemovesTheTemporariesAKillLeft) {
    TestLine src("temporaries_src");
    const std::string save = Snapshot(src.sim);
    for (bool with_save : {false, true}) {
        SCOPED_TRACE(with_save);
        TestLine l("temporaries");
        if (with_save) Write(l.File("Save.sav"), save);
        const std::vector<const char*> ours = {"Save.sav.tmp", "save-err.sav.tmp", "GID.bmp.tmp", "PGD.bmp.tmp",
                                               "GDP.bmp.tmp",  "Speed.bmp.tmp",    "GID_07.bmp.tmp", "gid.BMP.TMP"};
        const std::vector<const char*> others = {"notes.tmp", "GID_7.bmp.tmp", "Save.sav.tmp.old", "Molk.ini.tmp"};
        for (const char* f : ours) Write(l.dir / f, "cut off");
        for (const char* f : others) Write(l.dir / f, "someone else's");
        ASSERT_TRUE(VosstanovitSostoyanie(l.sim));
        for (const char* f : ours) EXPECT_FALSE(fs::exists(l.dir / f)) << f;
        for (const char* f : others) EXPECT_TRUE(fs::exists(l.dir / f)) << f;
        EXPECT_EQ(fs::exists(l.File("Save.sav")), with_save);
    }
}

// More than 255 set routes, train records or pending commands cannot be
// read back: the previous snapshot and "Save.sav" stay, the disk save is
// skipped and said once, with the count and the time of the save that
// stays; a fault meanwhile writes no "save-err.sav" (the snapshot is of an
// earlier second) and says why; the close cannot save and says so; once
// the state fits again it is saved again.
TEST(SaveFile, MoreThan255RecordsKeepThePreviousSave) {
    struct Case {
        const char* what;
        std::function<void(Sim&, bool)> set;  // true: one past the limit, false: back within it
        const char* kolvo;                    // how the count is said
    };
    const Case cases[] = {
        {"routes", [](Sim& s, bool over) { s.M.Ust_Marsh.assign(over ? 256 : 255, TUst_Marsh{1, 41, 31, 2}); },
         "установленных маршрутов 256"},
        {"commands", [](Sim& s, bool over) { s.M.Komandi.assign(over ? 256 : 3, TKomanda{1, 41, 31, 2, 5, 0, 0, 0}); },
         "команд 256"},
        {"trains",
         [](Sim& s, bool over) {
             s.M.Poezd.Clear();
             for (int i = 0; i < (over ? 256 : 255); ++i) {
                 auto t = std::make_unique<TRec_Poezd>();
                 t->Vid = 0;  // a freight train waiting in the first approach queue
                 t->Nomer = static_cast<std::uint16_t>(2100 + 2 * i);
                 t->Dlina = 8000;
                 s.M.Poezd.Add(std::move(t));
             }
         },
         "поездов 256"},
    };
    struct Grafiki final : ITrainGraphs {
        int zapisano = 0;
        std::vector<OtkazZapisi> Zapis_GID() override {
            ++zapisano;
            return {};
        }
        std::vector<OtkazZapisi> Zapis_Pri_Zakritii(bool) override {
            ++zapisano;
            return {};
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLine l("limit");
        Grafiki g;
        l.sim.S.graphs = &g;
        UstVremya(l.sim.Clock, 9, 5, 0, 0);
        Sohr_Sost(l.sim, true);
        const std::string before = Read(l.File("Save.sav"));
        c.set(l.sim, true);
        l.sim.Clock.Sek = 7;
        Sohr_Sost(l.sim, false);
        EXPECT_EQ(l.sim.Sohr.Sohr_Potok, before);
        Sohr_Sost(l.sim, true);
        Sohr_Sost(l.sim, true);
        EXPECT_EQ(Read(l.File("Save.sav")), before);
        EXPECT_FALSE(fs::exists(l.File("Save01.sav.tmp")));
        ASSERT_EQ(l.dialogs.shown.size(), 1u);
        EXPECT_EQ(l.dialogs.shown[0].caption, "Предупреждение");
        EXPECT_EQ(l.dialogs.shown[0].icon, BoxIcon::Warning);
        EXPECT_EQ(l.dialogs.shown[0].text,
                  std::string("Состояние не сохраняется: в файле сохранения помещается не больше 255 поездов, "
                              "установленных маршрутов и команд, а сейчас ") +
                      c.kolvo +
                      ".\r\nФайл Save.sav остался от сохранения в 09:05 01.01.\r\nСохранение возобновится, когда "
                      "их станет не больше 255; при закрытии программа спросит, выйти ли без сохранения.");
        // A fault now: the snapshot is not the state of the last second.
        StartClock(l.sim);
        EXPECT_TRUE(AppError(l.sim, "сбой"));
        ASSERT_EQ(l.dialogs.shown.size(), 2u);
        EXPECT_EQ(l.dialogs.shown[1].text, std::string("сбой\r\n\r\nДанные не записаны: состояние не сохраняется, в файле "
                                                       "сохранения помещается не больше 255 поездов, установленных "
                                                       "маршрутов и команд, а сейчас ") +
                                               c.kolvo + ".");
        EXPECT_FALSE(fs::exists(l.File("save-err.sav")));
        // The close cannot save: it says so, and writes nothing.
        g.zapisano = 0;
        const std::vector<OtkazZapisi> o = SohrPriZakritii(l.sim);
        ASSERT_EQ(o.size(), 1u);
        EXPECT_EQ(o[0].fail, "Save.sav");
        EXPECT_EQ(Read(l.File("Save.sav")), before);
        EXPECT_EQ(g.zapisano, 0);
        l.dialogs.shown.clear();
        c.set(l.sim, false);
        Sohr_Sost(l.sim, true);
        const std::string now = Read(l.File("Save.sav"));
        EXPECT_NE(now, before);
        EXPECT_EQ(static_cast<unsigned char>(now[16 + 4]), 7);
        Restored r(LoadTest, now, "limit_r");
        EXPECT_EQ(r.result, RezultatChteniya::Ok);
        EXPECT_TRUE(l.dialogs.shown.empty());
        // Said again when it happens again.
        c.set(l.sim, true);
        Sohr_Sost(l.sim, true);
        EXPECT_EQ(l.dialogs.shown.size(), 1u);
    }
}

// Start-up with and without "Save.sav": what the header and the pictures
// beside it decide.
TEST(SaveFile, StartUpWithAndWithoutASave) {
    // The header of the runs saved: the clock, the chart's column and the run settings.
    auto zagolovok = [](Sim& sim) {
        UstVremya(sim.Clock, 14, 20, 33, 0);
        sim.Clock.Den = 5;
        sim.Clock.Mesyac = 3;
        sim.Clock.Koord_Graf_Skor = 700;
        sim.Nom_Prikaza = 42;
        sim.Nastroiki.Avtom_Formir = true;
        sim.Nastroiki.Max_Opozd_Pass = 7;
    };
    TestLine src("startup_src");
    src.MakeBusy();
    zagolovok(src.sim);
    for (std::size_t i = 0; i < src.sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = src.sim.M.Poezd.GetItem(static_cast<long long>(i));
        t.GID_X = 300;
        t.GID_Y = 40;
        t.GID_Sost = 2;
    }
    const std::string save = Snapshot(src.sim);
    // The same run with no train in its list.
    TestLine pust("startup_src_empty");
    zagolovok(pust.sim);
    ASSERT_EQ(pust.sim.M.Poezd.Count(), 0u);
    const std::string bez_poezdov = Snapshot(pust.sim);
    std::string zero_date = save;
    zero_date[16 + 6] = 0;
    zero_date[16 + 7] = 0;

    struct Case {
        const char* what;
        const std::string* save;            // null: no Save.sav
        std::vector<const char*> pictures;  // files in the folder before
        std::vector<const char*> left;      // files there after
        int chas, den, mesyac, koord;
        bool gid_kept;
    };
    const Case cases[] = {
        {"no save: the pictures go, GDP.bmp stays, the clock at 00:00 on 1 January",
         nullptr,
         {"gid.BMP", "PGD.bmp", "Speed.bmp", "GDP.bmp"},
         {"GDP.bmp"},
         0, 1, 1, 29, true},
        {"a save with both pictures", &save, {"GID.bmp", "Speed.bmp"}, {"GID.bmp", "Speed.bmp", "Save.sav"}, 14, 5, 3, 700,
         true},
        {"no Speed.bmp: the column starts at the second + 29", &save, {"GID.bmp"}, {"GID.bmp", "Save.sav"}, 14, 5, 3,
         33 + 29, true},
        {"no GID.bmp: the threads start afresh", &save, {"Speed.bmp"}, {"Speed.bmp", "Save.sav"}, 14, 5, 3, 700, false},
        {"no trains: the column starts at the second + 29 beside a Speed.bmp", &bez_poezdov, {"GID.bmp", "Speed.bmp"},
         {"GID.bmp", "Speed.bmp", "Save.sav"}, 14, 5, 3, 33 + 29, false},
        {"a day and month of 0 become 1", &zero_date, {"GID.bmp", "Speed.bmp"}, {"GID.bmp", "Speed.bmp", "Save.sav"},
         14, 1, 1, 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLine l("startup");
        if (c.save) Write(l.File("save.SAV"), *c.save);
        for (const char* p : c.pictures) Write(l.dir / p, "picture");
        l.sim.Clock.Sch_Avtosohr = 50;
        l.sim.Clock.Uskorenie = 9;
        ASSERT_TRUE(VosstanovitSostoyanie(l.sim));
        EXPECT_EQ(EstSohr(l.sim), c.save != nullptr);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(l.dir)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected(c.left.begin(), c.left.end());
        if (c.save) std::replace(expected.begin(), expected.end(), std::string("Save.sav"), std::string("save.SAV"));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        EXPECT_EQ(l.sim.Clock.Chas, c.chas);
        EXPECT_EQ(l.sim.Clock.Den, c.den);
        EXPECT_EQ(l.sim.Clock.Mesyac, c.mesyac);
        EXPECT_EQ(l.sim.Clock.Koord_Graf_Skor, c.koord);
        EXPECT_EQ(l.sim.Clock.Sch_Avtosohr, 0);
        EXPECT_EQ(l.sim.Clock.Uskorenie, 0);
        EXPECT_EQ(l.sim.Clock.Cell[0], c.chas < 10 ? kBlankCell : c.chas / 10);
        EXPECT_EQ(l.sim.Nom_Prikaza, c.save ? 42 : 0);
        // The run settings wait in the header for the settings window.
        EXPECT_EQ(l.sim.Sohr.Sohr_Zagol[19], c.save ? 1 : 0);
        EXPECT_EQ(l.sim.Sohr.Sohr_Zagol[20], c.save ? 7 : 0);
        bool any_gid = false;
        for (std::size_t i = 0; i < l.sim.M.Poezd.Count(); ++i) {
            const TRec_Poezd& t = l.sim.M.Poezd.GetItem(static_cast<long long>(i));
            any_gid = any_gid || t.GID_X != 0 || t.GID_Y != 0 || t.GID_Sost != 0;
        }
        if (c.save) {
            EXPECT_EQ(any_gid, c.gid_kept);
        }
        EXPECT_TRUE(l.dialogs.shown.empty());
    }
}

// The main window's close: nothing after a data error, else "Save.sav" and
// the close's pictures; a save that cannot be written raises.
TEST(SaveFile, Close) {
    struct Grafiki final : ITrainGraphs {
        int gid = 0;
        std::vector<bool> zakr;
        std::vector<OtkazZapisi> Zapis_GID() override {
            ++gid;
            return {};
        }
        std::vector<OtkazZapisi> Zapis_Pri_Zakritii(bool est) override {
            zakr.push_back(est);
            return {};
        }
    };
    {
        TestLine l("close_error");
        Grafiki g;
        l.sim.S.graphs = &g;
        l.sim.M.Oshibka_Dannih = 1;
        SohrPriZakritii(l.sim);
        EXPECT_TRUE(fs::is_empty(l.dir));
        EXPECT_EQ(g.gid, 0);
        EXPECT_TRUE(g.zakr.empty());
    }
    for (bool trains : {false, true}) {
        SCOPED_TRACE(trains);
        TestLine l("close");
        Grafiki g;
        l.sim.S.graphs = &g;
        l.sim.M.Poezd.Clear();
        if (trains) l.MakeBusy();
        Write(l.File("Save.sav"), "previous");
        SohrPriZakritii(l.sim);
        EXPECT_EQ(Read(l.File("Save.sav")), l.sim.Sohr.Sohr_Potok);
        EXPECT_EQ(Read(l.File("Save01.sav")), "previous");
        EXPECT_EQ(g.gid, 1);
        EXPECT_EQ(g.zakr, std::vector<bool>{trains});
    }
    {
        TestLine l("close_full");
        FailingDisk full;
        full.limit = 10;
        l.sim.Sohr.Disk = &full;
        Grafiki g;
        l.sim.S.graphs = &g;
        const std::vector<OtkazZapisi> o = SohrPriZakritii(l.sim);
        ASSERT_EQ(o.size(), 1u);
        EXPECT_EQ(o[0].fail, "Save.sav");
        EXPECT_EQ(o[0].prichina, "нет места на диске");
        EXPECT_FALSE(fs::exists(l.File("Save.sav")));
        EXPECT_EQ(g.gid, 0);
    }
}

// A fault inside a step while the clock runs: "save-err.sav" holds the last
// whole second and loads, the simulation pauses, the box shows the fault's
// text and what happened to the file.  With the clock stopped the box is
// the data error's and nothing is written.
TEST(SaveFile, FaultInAStep) {
    // Raises inside the step at the given time of day, in tenths.
    struct Sboi final : ITrainGraphs {
        int when = -1;
        Sim* sim = nullptr;
        void LiniyaVremeni(int) override {
            const SimClock& c = sim->Clock;
            if (((c.Chas * 60 + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek == when)
                throw ListIndexError("Poezd: индекс 7 вне списка из 3");
        }
    };
    struct Case {
        const char* what;
        int fault_at;      // tenths of the day; the time line moves every 10 s
        bool paused;       // P pressed before the fault
        bool disk_full;
        const char* caption;
        const char* tail;  // after the fault's text; "" = the text alone
        int saved_sek;     // second in save-err.sav, -1 = no file
    };
    const Case cases[] = {
        {"running: the last whole second is written", 200, false, false, "Программная ошибка",
         "\r\n\r\nДанные записаны в save-err.sav", 19},
        {"running at the very first second: no snapshot yet, nothing written", 0, false, false, "Программная ошибка",
         "\r\n\r\nДанные не записаны: состояние ещё ни разу не сохранялось.", -1},
        {"running, the file cannot be written", 300, false, true, "Программная ошибка",
         "\r\n\r\nДанные не записаны: не удалось записать файл save-err.sav: нет места на диске.", -1},
        {"paused: the data error's box, nothing written", 200, true, false, "Ошибка в data.dat", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLine l("fault");
        FailingDisk full;
        if (c.disk_full) l.sim.Sohr.Disk = &full;
        Sboi sboi;
        sboi.sim = &l.sim;
        sboi.when = c.fault_at;
        l.sim.S.graphs = &sboi;
        // The first step is 00:00:00.0 of the next day.
        UstVremya(l.sim.Clock, 23, 59, 59, 9);
        StartClock(l.sim);
        const int pauses_before = l.sim.S.defaultPause.count;
        std::string what;
        for (int i = 0; i < 400 && what.empty(); ++i) {
            try {
                Takt(l.sim);
            } catch (const std::exception& e) {
                what = e.what();
                if (c.paused) PauseToggle(l.sim);
                EXPECT_TRUE(AppError(l.sim, what));
            }
        }
        ASSERT_EQ(what, "Poezd: индекс 7 вне списка из 3");
        EXPECT_FALSE(l.sim.Clock.Running);
        EXPECT_EQ(l.sim.S.defaultPause.count, pauses_before + (c.paused ? 0 : 1));
        ASSERT_EQ(l.dialogs.shown.size(), 1u);
        EXPECT_EQ(l.dialogs.shown[0].caption, c.caption);
        EXPECT_EQ(l.dialogs.shown[0].text, what + c.tail);
        EXPECT_EQ(l.dialogs.shown[0].icon, BoxIcon::Error);
        EXPECT_FALSE(l.dialogs.shown[0].systemModal);
        EXPECT_FALSE(fs::exists(l.File("save-err.sav.tmp")));
        if (c.saved_sek < 0) {
            EXPECT_FALSE(fs::exists(l.File("save-err.sav")));
            continue;
        }
        const std::string err = Read(l.File("save-err.sav"));
        EXPECT_EQ(err, l.sim.Sohr.Sohr_Potok);
        Restored r(LoadTest, err, "fault_r");
        ASSERT_EQ(r.result, RezultatChteniya::Ok);
        EXPECT_EQ(r.sim.Clock.Sek, c.saved_sek);
        EXPECT_EQ(r.sim.Clock.Desyat_Sek, 0);
        EXPECT_EQ(r.sim.Clock.Den, 2);
    }
}

// A restored run holds the file it read as its snapshot: a fault before
// its first whole second writes that state to "save-err.sav".
TEST(SaveFile, AFaultBeforeTheFirstSecondOfARestoredRunWritesTheRestoredState) {
    TestLine src("restored_src");
    src.MakeBusy();
    UstVremya(src.sim.Clock, 10, 20, 30, 4);
    const std::string save = Snapshot(src.sim);
    TestLine l("restored");
    Write(l.File("Save.sav"), save);
    ASSERT_TRUE(VosstanovitSostoyanie(l.sim));
    StartClock(l.sim);
    Takt(l.sim);  // 10:20:30.5: no whole second yet
    EXPECT_TRUE(AppError(l.sim, "сбой"));
    ASSERT_EQ(l.dialogs.shown.size(), 1u);
    EXPECT_EQ(l.dialogs.shown[0].text, "сбой\r\n\r\nДанные записаны в save-err.sav");
    EXPECT_EQ(Read(l.File("save-err.sav")), save);
}

// The handler never runs inside itself: a fault raised while its box is
// open is not shown a second time, and the handler works again afterwards.
TEST(SaveFile, FailureHandlerDoesNotReenter) {
    TestLine l("reenter");
    struct Vlojennyi final : IDialogs {
        Sim* sim = nullptr;
        std::vector<std::string> shown;
        bool inner = false;
        bool Show(const BoxRequest& b) override {
            shown.push_back(b.text);
            if (shown.size() == 1) inner = AppError(*sim, "второй сбой");
            return true;
        }
    } boxes;
    boxes.sim = &l.sim;
    l.sim.S.dialogs = &boxes;
    StartClock(l.sim);
    l.Steps(10);
    EXPECT_TRUE(AppError(l.sim, "первый сбой"));
    EXPECT_FALSE(boxes.inner);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "первый сбой\r\n\r\nДанные записаны в save-err.sav");
    EXPECT_TRUE(AppError(l.sim, "третий сбой"));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

}  // namespace
}  // namespace railway
