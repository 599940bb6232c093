#pragma once
// The live state of the simulated section: the seven model lists, the
// derived tables of switch sections and switch groups, and the flat tables
// of route commands, set routes, blink states and special states.
//
// Every record is created with all fields 0.  The numbered lists (switches,
// stretches, stations) keep an inert item 0 so that the index is the number.
#include "railway/common/no_qt.h"

#include "railway/model/data_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace railway {

// Raised by a list access outside the list: an internal fault that the
// failure handler reports, never undefined behaviour.
class ListIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

[[noreturn]] void ThrowListIndex(const char* list, long long index, std::size_t count);

// An owning list of records stored by value (pointer-stable while its size
// does not change: the lamp, switch, section, stretch, station and throat
// lists keep their length for the whole run).
template <class Rec>
class ValueList {
public:
    explicit ValueList(const char* name) : name_(name) {}
    Rec& GetItem(long long i) {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) ThrowListIndex(name_, i, items_.size());
        return items_[static_cast<std::size_t>(i)];
    }
    const Rec& GetItem(long long i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) ThrowListIndex(name_, i, items_.size());
        return items_[static_cast<std::size_t>(i)];
    }
    std::size_t Count() const { return items_.size(); }
    bool Has(long long i) const { return i >= 0 && static_cast<std::size_t>(i) < items_.size(); }
    void Resize(std::size_t n) { items_.assign(n, Rec{}); }
    Rec& Add(const Rec& r = Rec{}) { items_.push_back(r); return items_.back(); }
    void Clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    const char* name_;
    std::vector<Rec> items_;
};

// ---------------------------------------------------------------- records

struct TRec_Lamp {
    std::uint8_t Sost = 0;  // 0 dark, 1 red, 2 white, 3 green, 4 open shunting signal (not painted)
};

struct TRec_Strel {
    std::uint8_t Polojenie = 0;  // 0 normal (plus), otherwise reverse (minus)
    std::uint8_t Zapros = 0;     // requested position; 2 = no request
    std::uint8_t Taimer = 0;     // seconds left of the throw under way
    std::uint8_t Faza = 0;       // tenth (0-9) at which the countdown runs
};

struct TRec_Sekziya {
    std::uint8_t Sost = 0;     // 0 free, 1 occupied, 2 locked in a route
    std::uint8_t Napr = 0;     // direction of the occupying movement, 1 odd
    std::uint8_t Manevr = 0;   // 1 = occupied by a shunting movement
    std::uint8_t Zanyata = 0;  // 1 = occupied
};

struct TRec_Peregon {
    std::uint16_t Lamp_Napr0 = 0;  // first of the two arrow lamps for direction 0
    std::uint16_t Lamp_Napr1 = 0;  // first of the two arrow lamps for direction 1
    std::uint16_t Lamp_Perv = 0;   // first block-section lamp
    std::uint16_t Lamp_Posl = 0;   // last block-section lamp
    std::uint16_t Sekz_Perv = 0;   // first section of the stretch
    std::uint16_t Sekz_Posl = 0;   // last section
    std::uint8_t Podsvet = 0;      // highlighted with the selected station; not saved
    std::uint8_t Napr = 0;         // current direction, 1 odd
    std::uint8_t Zapros_Napr = 0;  // requested direction; 2 = none
    std::uint8_t Taimer_Napr = 0;
    std::uint8_t Faza_Napr = 0;
    std::uint8_t Taimer_Zvonka = 0;
    std::uint8_t Faza_Zvonka = 0;
};

struct TRec_Stanz {
    std::uint8_t Golos = 0;                  // 0 none, 1 female, 2 male
    std::vector<std::uint8_t> Peregony;      // adjacent stretches
    std::int32_t Ost_Chet = 0;               // stopping mark of even trains, metres
    std::int32_t Ost_Nechet = 0;             // stopping mark of odd trains, metres
    std::uint8_t Stoyanka_Pass = 0;          // minutes
    std::uint8_t Stoyanka_Gruz = 0;          // minutes
    std::uint8_t Est_DSP = 0;                // 1 = simulated duty officer
    std::uint8_t Taimer_Razr_Ch = 0;
    std::uint8_t Faza_Razr_Ch = 0;
    std::uint8_t Taimer_Razr_N = 0;
    std::uint8_t Faza_Razr_N = 0;
    std::uint8_t Zanyat_DSP = 0;             // a question of this duty officer is open
};

struct TRec_Zadan_DSP {
    std::uint8_t Stanz = 0;
    std::uint8_t Napr = 0;           // outbound direction of the throat
    std::uint8_t Pereg = 0;          // stretch beyond the throat, 0 = none
    std::uint8_t Put = 0;            // track code of the current task, 0 = no task
    std::uint8_t Chetnost = 0;       // parity of the task's train
    std::uint8_t Taimer = 0;         // seconds before the duty officer acts; 255 = suspended
    std::uint8_t Faza = 0;
    std::uint8_t Taimer_Zaprosa = 0;
    std::uint8_t Taimer_Avto = 0;    // terminal-station automatic task state
};

// The kind of a record that has left the line while a walk over the train
// list was in progress: every walk passes it over, and it is freed when the
// last walk ends (railway/trains/movement.h).
inline constexpr std::uint8_t kVidUdalen = 0xFF;

struct TRec_Poezd {
    std::uint8_t Vid = 0;        // 0 queued, 1 freight, 2 passenger, 3 suburban, 4 light engine, 5 shunting, 6 standing cars
    std::uint8_t Napr = 0;       // 0 even (position grows), 1 odd
    std::uint16_t Dlina = 0;     // dm
    std::uint8_t Ves = 0;        // hundreds of tonnes
    std::uint8_t Tip = 0;        // consist kind 0..11, 12 = locomotive cut off
    std::uint16_t Nomer = 0;
    std::uint8_t St_Otpr = 0;
    std::uint8_t St_Nazn = 0;
    std::uint16_t Ojidanie = 0;
    std::uint16_t Vrem_Podhoda = 0;  // FFFFh while being placed
    std::uint8_t Sek_Obnovl = 0;
    std::uint8_t Sost_Podhoda = 0;
    std::uint16_t Vrem_Stoyanki = 0;
    std::uint8_t Nom_Ocheredi = 0;
    std::uint8_t Poz_v_Ocheredi = 0;
    std::uint8_t Faza = 5;           // 5 when the record is created
    std::uint16_t Sekz_Gol = 0;
    std::uint16_t Sekz_Hv = 0;
    std::uint16_t Do_Konca_Gol = 0;
    std::uint16_t Do_Konca_Hv = 0;
    std::int32_t Polog = 0;          // head position, dm from kilometre zero
    std::uint16_t Skor = 0;
    std::uint16_t Skor_Max = 0;
    std::uint16_t Skor_Cel = 0;
    std::uint8_t Uskor = 0;          // 0 coasting, 1..127 accelerating, 128 + k braking
    std::uint8_t Uskor_Max = 0;
    std::uint8_t Torm_Max = 0;
    std::uint8_t Shag_Uskor = 0;
    std::uint8_t Shag_Torm = 0;
    std::uint8_t Zapas_Torm = 0;     // metres
    std::uint8_t Rejim = 2;          // every record is created with 2
    std::uint8_t Zapas_Par = 0;      // Random(18) + 5, given by whoever creates the record
    std::uint8_t Ogr_Par = 0;
    std::uint16_t Zapas_Skor = 0;
    std::uint16_t Ogr_Pred = 0;
    std::uint16_t Treb_Stoyanka = 0;
    std::uint16_t Stoyanka = 0;
    std::uint8_t Zaderjka = 0;
    std::uint8_t GID_Minut = 0;
    std::uint8_t GID_Metka = 0;
    std::uint8_t GID_Sost = 0;
    std::uint16_t GID_X = 0;
    std::uint16_t GID_Y = 0;
    std::uint8_t Dokl_Taimer = 0;
    std::uint8_t Dokl_Min = 0;
    std::uint8_t Dokl_Vid = 0;
    std::uint8_t Vozrast = 0;
    std::uint16_t Do_Ostanovki = 0;
    std::uint8_t St_Ostanovki = 0;
    // Working state, not saved: 1 once the walk over the train's own
    // sections has failed and been reported, until it reaches the tail again.
    std::uint8_t Oshibka_Sekz = 0;
};

struct TRec_Data_Str {
    std::uint16_t Sekz = 0;
    std::uint8_t Nom_Strel = 0;
    std::uint8_t Stanz = 0;
    std::vector<std::uint16_t> Lamp_Obsh;
    std::vector<std::uint16_t> Lamp_Plus;
    std::vector<std::uint16_t> Lamp_Minus;
};

struct TRec_Gr_Str {
    std::uint8_t Vid = 0;  // kind
    std::uint16_t s1 = 0, s2 = 0, s3 = 0;
};

// An approach or local-formation queue: references to train records of
// Vid 0 that the train list owns.
struct TOchered_Form {
    std::uint8_t Stanz = 0;
    std::uint8_t Napr = 0;
    std::uint8_t Tip_Ocheredi = 0;  // 1 approach from outside, 2 local formation
    std::uint16_t Sekz_Vhoda = 0;
    std::vector<TRec_Poezd*> Poezda;
};

struct TKomanda {  // pending route command, 8 bytes in the save file
    std::uint8_t Stanz = 0, Knopka1 = 0, Knopka2 = 0, Kod = 0, Zaderjka = 0, Faza = 0, r0 = 0, r1 = 0;
};
struct TUst_Marsh {  // established route, 4 bytes in the save file
    std::uint8_t Stanz = 0, Knopka1 = 0, Knopka2 = 0, Kod = 0;  // Kod 2 train, 3 shunting
};
struct TKoord_Lamp {
    std::uint16_t x = 0, y = 0, shape = 0;  // shape 0 = not on the scheme
};

// ------------------------------------------------------------------ lists

class TLamp : public ValueList<TRec_Lamp> {
public:
    TLamp() : ValueList("Lamp") {}
};
class TStrel : public ValueList<TRec_Strel> {
public:
    TStrel() : ValueList("Strel") {}
};
class TSekziya : public ValueList<TRec_Sekziya> {
public:
    TSekziya() : ValueList("Sekziya") {}
};
class TPereg : public ValueList<TRec_Peregon> {
public:
    TPereg() : ValueList("Pereg") {}
};
class TStanz : public ValueList<TRec_Stanz> {
public:
    TStanz() : ValueList("Stanz") {}
};
class TZadan_DSP : public ValueList<TRec_Zadan_DSP> {
public:
    TZadan_DSP() : ValueList("Zadan_DSP") {}
};

// The train list owns its records; queues and other holders refer to them.
// Records are freed only by Delete (a train leaving the line).
class TPoezd {
public:
    TRec_Poezd& GetItem(long long i) {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) ThrowListIndex("Poezd", i, items_.size());
        return *items_[static_cast<std::size_t>(i)];
    }
    const TRec_Poezd& GetItem(long long i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) ThrowListIndex("Poezd", i, items_.size());
        return *items_[static_cast<std::size_t>(i)];
    }
    std::size_t Count() const { return items_.size(); }
    bool Has(long long i) const { return i >= 0 && static_cast<std::size_t>(i) < items_.size(); }
    TRec_Poezd& Add(std::unique_ptr<TRec_Poezd> r) { items_.push_back(std::move(r)); return *items_.back(); }
    void Delete(long long i) {
        if (!Has(i)) ThrowListIndex("Poezd", i, items_.size());
        items_.erase(items_.begin() + i);
    }
    // Moves the record at index `from` to index `to`, the others keeping
    // their order.
    void Move(long long from, long long to) {
        if (!Has(from)) ThrowListIndex("Poezd", from, items_.size());
        if (!Has(to)) ThrowListIndex("Poezd", to, items_.size());
        auto r = std::move(items_[static_cast<std::size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(r));
    }
    long long IndexOf(const TRec_Poezd* r) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == r) return static_cast<long long>(i);
        return -1;
    }
    void Clear() { items_.clear(); }

    // Walks over the list in progress (railway/trains/movement.h ObhodPoezdov).
    int Obhodi = 0;

private:
    std::vector<std::unique_ptr<TRec_Poezd>> items_;
};

// ------------------------------------------------------------------ model

// The whole railway model of one loaded section.  A test creates one, fills
// it from a data file and drives it; nothing lives in globals.
struct Model {
    DataFile Data;                 // Mas_Data, block table, station names
    std::uint8_t Oshibka_Dannih = 0;

    TLamp Lamp;
    TStrel Strel;
    TSekziya Sekziya;
    TPereg Pereg;
    TStanz Stanz;
    TZadan_DSP Zadan_DSP;
    TPoezd Poezd;
    std::vector<TOchered_Form> Ocheredi;

    std::vector<TRec_Data_Str> Mas_Data_Str;
    std::vector<TRec_Gr_Str> Mas_Gr_Str;

    std::vector<TKomanda> Komandi;      // Kol_Komand = size()
    std::vector<TUst_Marsh> Ust_Marsh;  // Kol_Ust_Marsh = size()
    std::vector<std::uint8_t> Mig_Sost; // Kol_Mig_Lamp = size()
    std::array<std::uint8_t, 16> Osob_Sost{};
    std::vector<TKoord_Lamp> Koord_Lamp;

    std::size_t Kol_Lamp() const { return Lamp.Count(); }
    std::size_t Kol_Sekz() const { return Sekziya.Count(); }
    int Tip_Uchastka() const { return Data.Tip_Uchastka; }
};

// List-sort comparisons: ascending queue position, ascending train number.
int Sort_Ocher(const TRec_Poezd& a, const TRec_Poezd& b);
int Sort_Nom(const TRec_Poezd& a, const TRec_Poezd& b);

}  // namespace railway
