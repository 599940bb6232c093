#pragma once
// The saved state: the snapshot of the whole changing state of the model,
// made in memory once a simulated second and written to "Save.sav" by the
// autosave and at exit; its reader at start-up; the rotation of the older
// copies; what the main window's close saves; and the failure handler's
// work, which writes the last whole second's snapshot to "save-err.sav".
//
// The file is twelve blocks, each a 16-byte tag ("---------------1" ..
// "--------------12"), its data and FFh fill up to the next multiple of 16.
// No block records its own length: the lengths follow from data.dat and
// from the header's counts, so a save reads back only with the data.dat it
// was written with.  16- and 32-bit fields are written high byte first.
//
// Writing is atomic: the bytes go to a temporary file beside the target,
// flushed to the disk, and only then (after the rotation of the copies)
// is the temporary renamed over the target, so a failure or a kill at any
// byte leaves the previous file whole; start-up removes a temporary that a
// kill left.
#include "railway/common/no_qt.h"

#include "railway/common/write_failure.h"
#include "railway/savefile/save_check.h"
#include "railway/state/sim.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace railway {

inline constexpr std::uint16_t kVersiya = 0x0848;  // the version written
inline constexpr std::uint16_t kVersiyaMin = 0x0846;  // the oldest version read
inline constexpr std::size_t kZagolovokDlina = 26;
inline constexpr std::size_t kZapisPoezda = 80;
inline constexpr std::size_t kMaxZapisei = 255;  // the header counts hold 8 bits

inline constexpr const char* kFailSohr = "Save.sav";
inline constexpr const char* kFailSohrOsh = "save-err.sav";
inline constexpr const char* kFailSohrBak = "Save.bak";

inline constexpr const char* kTekstNevernFormat = "Неверный формат файла загрузки.";
inline constexpr const char* kTekstDrugayaVersiya =
    "Неверный формат файла загрузки. Удалите все файлы с\rрасширением sav перед следующим запуском программы.";

// How the save files and the graph pictures reach the disk.  Tests put a
// disk here that fails part way.
class ISaveDisk {
public:
    virtual ~ISaveDisk() = default;
    // Creates or empties the file and writes the bytes into it, forced to
    // the disk when na_disk.  The system's error when any of it failed
    // (what was written stays), none when all went.
    virtual std::error_code Write(const std::filesystem::path& path, std::string_view bytes, bool na_disk) = 0;
};

// The real disk: POSIX open, write, fsync (when asked) and close.
class RealDisk final : public ISaveDisk {
public:
    std::error_code Write(const std::filesystem::path& path, std::string_view bytes, bool na_disk) override;
};

// The path of a save file `name` in the folder of sim's save files: the
// file as it stands there, found without regard to case, else the name as
// given.
std::filesystem::path PutFaila(const Sim& sim, std::string_view name);

// Writes bytes to target through the temporary file target + ".tmp" in the
// same folder; `before_replace` runs after the temporary is complete and
// before it is renamed over the target.  With na_disk the temporary and
// then the folder are forced to the disk (the save files); without, they
// are left to the system (the pictures, which are no state).  The system's
// error, with the temporary removed and the target untouched, when the
// write or the rename failed.
std::error_code ZapisatAtomarno(ISaveDisk& disk, const std::filesystem::path& target, std::string_view bytes,
                                const std::function<void()>& before_replace = {}, bool na_disk = true);

// Removes what writes cut off by the end of the program (a kill, a power
// cut) left in the save folder: the temporaries "Save.sav.tmp",
// "GID.bmp.tmp" and those of the other save files and pictures.
void UdalitVremennye(const Sim& sim);

// ------------------------------------------------------------- the writer

// Sohr_Zagol from the current state, the queue positions stamped into the
// queued trains, and the twelve blocks; nothing when the state holds more
// than 255 set routes, train records or pending commands, which the
// header's counts cannot hold.
std::optional<std::string> SostavitSohr(Sim& sim);

// Sohr_Sost: the snapshot of the state into memory, built apart and put in
// place only when complete (a state that cannot be read back keeps the
// previous snapshot, marked as of an earlier second in
// sim.Sohr.Ne_Pomeshaetsya).  With to_disk also the rotation of the copies
// and "Save.sav", then the executed graph's picture.  A state that cannot
// be read back keeps the previous "Save.sav" and is said once; a file that
// cannot be written reaches the failure handler (SkazatOtkaz), once until
// a write of it succeeds again.
void Sohr_Sost(Sim& sim, bool to_disk);

// A file of the run that could not be written: shown by the failure
// handler with its reason and what it leaves (posledstvie), unless its
// failure has been said and no write of it has succeeded since.  True
// when it was shown.
bool SkazatOtkaz(Sim& sim, const OtkazZapisi& o, const std::string& posledstvie);
// A write of the file succeeded: its next failure is said again.
void ZapisUdalas(Sim& sim, std::string_view fail);

// The rotation of the older copies before a new "Save.sav": the numbered
// copies "Save01.sav" .. (Vsego_Zagr of them, the newest first) when
// Sohr_Kajd is on, else "Save.bak".  The previous "Save.sav" stays where it
// is (the new one replaces it afterwards); failures are ignored.
void RotaciyaKopii(Sim& sim);

// ------------------------------------------------------------- the reader

// A save file taken apart, every value checked, before any of it reaches
// the model: the header, the records of every block as the file holds
// them, and the file's bytes, from which blocks 1 to 11 go straight into
// the records.
struct SohrObraz {
    std::array<std::uint8_t, kZagolovokDlina> Zagol{};
    SohrBloki Bloki;
    std::vector<TRec_Poezd> Poezda;
    std::string Bajty;
    // What the section does not allow (railway/savefile/save_check.h), "" when the
    // file was taken.
    std::string Oshibka;
};

enum class RezultatChteniya : std::uint8_t {
    Ok,
    NevernFormat,   // sizes do not fit, or a value the section does not allow
    DrugayaVersiya, // the sizes fit but the version is not 0846h..0848h
};

// Takes the bytes of a save file apart for the section loaded in sim (its
// lists give the block lengths, its data the values allowed) and checks
// every value.  Nothing of the model changes.
RezultatChteniya RazobratSohr(Sim& sim, std::string_view bytes, SohrObraz& out);

// Puts a save file taken apart into the model: the records' state fields,
// the tables, the header kept in sim.Sohr.Sohr_Zagol, the train list
// (emptied first) with the queued trains back in their queues, sorted by
// their positions.  The clock and the rest of the header are applied by
// NachatIzZagolovka.
void PrimenitSohr(Sim& sim, const SohrObraz& img);

// The header's run state into the simulation, with or without a save: the
// clock (its cells drawn), the date (a day or month of 0 becoming 1), the
// selection, the blink phase, the speed charts' column, the driver order
// number; real speed and a new autosave count.  Without "Speed.bmp" or
// without trains the speed charts' column starts at the second + 29;
// without "GID.bmp" every train starts its graph thread afresh.
void NachatIzZagolovka(Sim& sim);

// The seven run settings of header bytes 19-25 into sim.Nastroiki, each
// brought into its range.  The settings window does this when it is created
// after a save was restored.
void NastroikiIzZagolovka(Sim& sim);
// And back: bytes 19-25 of the header from sim.Nastroiki.
void NastroikiVZagolovok(Sim& sim);

// Start-up's restore: "Save.sav" of the save folder, found without regard
// to case, read, checked and put into the model (its bytes the snapshot
// until the first whole second), then the header applied.
// Without the file the pictures "GID.bmp", "PGD.bmp" and "Speed.bmp" are
// deleted and an empty header is applied.  A faulty file is refused with
// its message (caption "Ошибка!", system-modal) and Oshibka_Dannih := 1;
// the file stays as it is on the disk.  True when the run can go on.
bool VosstanovitSostoyanie(Sim& sim);

// Whether "Save.sav" is in the save folder (start-up asks again by name).
bool EstSohr(const Sim& sim);

// ---------------------------------------------------- close and failures

// The main window's close, after the station highlight is off: nothing
// after a data error; otherwise the state saved as the autosave saves it,
// then the graph pictures of the close.  The files that could not be
// written (the state that does not fit counts as "Save.sav"), each said
// now whatever was said before; none when all went.  When "Save.sav"
// fails the pictures are not written (they belong with the state).
std::vector<OtkazZapisi> SohrPriZakritii(Sim& sim);

// After a close that could not save everything: pauses, says what failed
// and why and what stays on the disk, and asks whether to leave the
// program without it.  True for Yes.  Without it a folder that cannot be
// written would keep the program from ever ending.
bool VyitiBezSohraneniya(Sim& sim, const std::vector<OtkazZapisi>& otkazy);

// What the failure handler is handed: a fault that left an event handler,
// the save file that could not be written, or a picture that could not be.
enum class VidOshibki : std::uint8_t { Sboi, Sostoyanie, Risunok };

// AppError: the failure handler's work.  While the clock runs: the
// snapshot of the last whole second is written to "save-err.sav" (not
// when it is of an earlier second because the state does not fit, nor for
// a picture, the state being in "Save.sav"), the simulation pauses and the
// box "Программная ошибка" ("Ошибка сохранения" for a file) shows the text
// and whether the file was written.  While the clock is stopped: the box
// "Ошибка в data.dat" (again "Ошибка сохранения" for a file) with the
// text, and nothing written.  A fault raised while the handler's own box
// is open is not shown again (returns false then).
bool AppError(Sim& sim, const std::string& text, VidOshibki vid = VidOshibki::Sboi);

}  // namespace railway
