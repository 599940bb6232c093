#pragma once
// The formation plan: which trains enter the section, from which approach
// queue and when, on which dates they run, and which inbound train each
// turnaround working is formed from.  The rows are read straight from
// Mas_Data.
//
// A row: word 0 due time hhmm at the queue's entry section, 1 the train
// number, 2 the approach queue (index into Ocheredi), 3 the inbound train a
// turnaround working is formed from (0 = none), 4 origin, 5 destination,
// 6 consist, 7 and 8 the first and last running dates ddmm (0 = no period),
// 9 the periodicity (0 daily, 1 odd days, 2 even days, 3 listed dates,
// 4 listed days of the month), and when word 9 is not 0: word 10 the count
// n of list entries and words 11 .. 10 + n the entries.  FFFFh in the place
// of a row's word 0 ends the block.
#include "railway/common/no_qt.h"

#include "railway/model/data_file.h"
#include "railway/state/sim.h"

#include <cstddef>
#include <cstdint>

namespace railway {

inline constexpr const char* kOshibkaKoncaPlana =
    "Ошибка в блоке данных [Data_Plan_Form] - не найден конец блока";

struct TRec_Data_Plan_Form {
    std::size_t Nach = 0;  // index of word 0 in Mas_Data
    std::uint16_t Vremya = 0;         // due time hhmm
    std::uint16_t Nomer = 0;
    std::uint16_t Ochered = 0;        // approach queue
    std::uint16_t Oborot = 0;         // inbound train of a turnaround working, 0 = none
    std::uint16_t St_Otpr = 0;
    std::uint16_t St_Nazn = 0;
    std::uint16_t Sostav = 0;         // cargo kind, or cars of a passenger train
    std::uint16_t Data_Nach = 0;      // ddmm, 0 = no period
    std::uint16_t Data_Kon = 0;       // ddmm, 0 = no period
    std::uint16_t Periodichnost = 0;
    std::uint16_t Kol = 0;            // list entries (0 for a daily row)
    std::size_t Dlina = 10;           // words of the row

    // List entry k (0-based) of the row.
    std::uint16_t Spisok(const DataFile& d, std::size_t k) const { return d.W(Nach + 11 + k); }
};

enum class PlanShag : std::uint8_t {
    Zapis,     // a row was read
    Konec,     // the block's end mark
    NetKonca,  // the rows run to the end of the values without the end mark
};

// Walks the rows of [Data_Plan_Form].  The block's room ends at the start
// of [Data_Stanz_Name] when that follows it, and always at the end of the
// values of the file; a row that starts there or does not fit is the
// missing end.  Allocates nothing.
class PlanWalker {
public:
    explicit PlanWalker(const DataFile& d);
    PlanShag Next(TRec_Data_Plan_Form& row);
    PlanShag Last() const { return last_; }

private:
    const DataFile& d_;
    std::size_t pos_;
    std::size_t limit_;
    PlanShag last_ = PlanShag::Zapis;
};

// How the plan hands a train to the approach queues.  The queue work
// implements it and connects it to the simulation (Sim::PlanOcheredi).
class IPlanOcheredi {
public:
    virtual ~IPlanOcheredi() = default;
    // Leading trains of the queue held at the headway.
    virtual int Kol_Zatora(std::size_t ochered) = 0;
    // Queues a new train (no record yet): number, wait and approach minutes,
    // origin, destination and consist.
    virtual void Dob_Poezd(std::size_t ochered, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty,
                           std::uint8_t st_otpr, std::uint8_t st_nazn, std::uint8_t sostav) = 0;
};

// Does the row run on the date ddmm.  A row with only one of its period
// dates, with a period and listed dates, or with an unknown periodicity
// pauses the simulation, shows its error and answers no.
bool Prov_Kurs(Sim& sim, const TRec_Data_Plan_Form& row, int data);

// The fault of a row's running dates that Prov_Kurs reports, whatever the
// date: only one of the period dates, a period with listed dates, or an
// unknown periodicity; null for a sound row.
const char* NevernyiKurs(const TRec_Data_Plan_Form& row);
// Reports that fault as Prov_Kurs does: the simulation paused, then the
// error box naming the train.
void SoobshitNevernyiKurs(Sim& sim, const TRec_Data_Plan_Form& row, const char* oshibka);

// The ten-minute plan check (at minutes divisible by 10, second 0, tenth 1;
// does nothing on other passes): the jam alert, then every row that is not a
// turnaround working and is due within twelve hours is handed to its queue
// unless it is there or on the line already.
void Prov_Plan_Form(Sim& sim, IPlanOcheredi& ocheredi);
// The same through the simulation's connection; nothing while the queues
// are not connected.
void Prov_Plan_Form(Sim& sim);

// The turnaround working formed from the passenger train N that has just
// left the line: queued with its minimum turnaround and its lateness.
void Plan_Oborot(Sim& sim, IPlanOcheredi& ocheredi, int nomer);
// The same through the simulation's connection; nothing while the queues
// are not connected.
void Plan_Oborot(Sim& sim, int nomer);

// Expected lateness of a queued train in minutes, a multiple of 5 (positive
// = late); 1 when its number is not in the plan.
int Vich_Opozd_Plan(Sim& sim, const TRec_Poezd& p);

}  // namespace railway
