#include "railway/section/data_checks.h"

#include "railway/state/messages.h"

#include <string>

namespace railway {

namespace {

constexpr std::uint16_t kEnd = 0xFFFF;

// Walks one block the way its readers walk it and tells whether every word
// they take lies among the values of the file.
class Extent {
public:
    explicit Extent(const DataFile& d) : d_(d) {}

    bool Fits(std::size_t i, std::size_t n) const { return WithinValues(d_, i, n); }

    bool NoEndMark(std::size_t i, std::size_t n) const {
        for (std::size_t k = 0; k < n; ++k)
            if (d_.W(i + k) == kEnd) return false;
        return true;
    }

    // Records of len words until FFFFh in the place of a record's first
    // word.  With strict, a record that holds FFFFh is malformed too (the
    // blocks whose records the list building tests that way).
    bool Records(std::size_t i, std::size_t len, bool strict) const {
        for (;;) {
            if (!Fits(i, 1)) return false;
            if (d_.W(i) == kEnd) return true;
            if (!Fits(i, len)) return false;
            if (strict && !NoEndMark(i, len)) return false;
            i += len;
        }
    }

    // [Data_Str]: three list lengths, then records of 3 + their sum words.
    bool SwitchRecords(std::size_t i) const {
        if (!Fits(i, 3)) return false;
        const std::size_t len = 3 + std::size_t{d_.W(i)} + d_.W(i + 1) + d_.W(i + 2);
        return Records(i + 3, len, true);
    }

    // [Data_Stanz]: per station, voice, N, then N stretch numbers.
    bool Stations(std::size_t i, std::size_t stations) const {
        for (std::size_t k = 0; k < stations; ++k) {
            if (!Fits(i, 2)) return false;
            const std::size_t len = 2 + std::size_t{d_.W(i + 1)};
            if (!Fits(i, len) || !NoEndMark(i, len)) return false;
            i += len;
        }
        return true;
    }

    // Route blocks: per station, m and count, then count records of m + 6.
    bool Routes(std::size_t i, std::size_t stations) const {
        for (std::size_t k = 0; k < stations; ++k) {
            if (!Fits(i, 2)) return false;
            const std::size_t len = (std::size_t{d_.W(i)} + 6) * d_.W(i + 1);
            if (!Fits(i + 2, len)) return false;
            i += 2 + len;
        }
        return true;
    }

    // Timetable threads: 7 words, then stop entries of 3 up to the one of
    // the terminal station (word 4), until FFFFh in place of word 0.
    bool Threads(std::size_t i) const {
        for (;;) {
            if (!Fits(i, 1)) return false;
            if (d_.W(i) == kEnd) return true;
            if (!Fits(i, 7)) return false;
            const std::uint16_t terminal = d_.W(i + 4);
            i += 7;
            for (;;) {
                if (!Fits(i, 3)) return false;
                const bool last = d_.W(i) == terminal;
                i += 3;
                if (last) break;
            }
        }
    }

    // Formation-plan rows: 10 words when word 9 is 0, else 11 + word 10.
    bool PlanRows(std::size_t i) const {
        for (;;) {
            if (!Fits(i, 1)) return false;
            if (d_.W(i) == kEnd) return true;
            if (!Fits(i, 10)) return false;
            std::size_t len = 10;
            if (d_.W(i + 9) != 0) {
                if (!Fits(i, 11)) return false;
                len = 11 + std::size_t{d_.W(i + 10)};
                if (!Fits(i, len)) return false;
            }
            i += len;
        }
    }

    // [Data_Graph_Vid]: Nv, 3 words per view, 4 words per station and view.
    bool Views(std::size_t i, std::size_t stations) const {
        if (!Fits(i, 1)) return false;
        const std::size_t nv = d_.W(i);
        return Fits(i + 1, 3 * nv + 4 * nv * stations);
    }

    bool Fits(Block b) const {
        const std::size_t s = d_.Start(b);
        const std::size_t stations = d_.W(1);
        switch (b) {
            case Block::Data_Graph_Fragm: return Fits(s, 12 * stations);
            case Block::Data_Graph_Vid: return Views(s, stations);
            case Block::Data_Graph_Peregon: return Records(s, 12, true);
            case Block::Data_Graph_Lamp: return Fits(s, 2) && Fits(s + 2, 3 * std::size_t{d_.W(s + 1)});
            case Block::Data_Sekz: return Records(s, 2, false);
            case Block::Data_Stanz: return Stations(s, stations);
            case Block::Data_Gorl_Stanz: return Records(s, 3, true);
            case Block::Data_Put: return Records(s, 7, false);
            case Block::Data_Str: return SwitchRecords(s);
            case Block::Data_Gr_Str: return Records(s, 4, true);
            case Block::Data_Mig_Lamp: return Records(s, 1, false);
            case Block::Data_Marsh_P:
            case Block::Data_Marsh_M: return Routes(s, stations);
            case Block::Data_Zakr_Sv: return Records(s, 2, false);
            case Block::Data_Sl_Sekz: {
                const std::size_t sections = d_.W(3);
                return Fits(s, sections > 0 ? 13 * (sections - 1) : 0);
            }
            case Block::Data_Ost_Lok: return Fits(s, 6 * stations);
            case Block::Data_Prov_Torm: return true;  // never read
            case Block::Data_Graf_Pass_Ch:
            case Block::Data_Graf_Pass_N:
            case Block::Data_Graf_Gruz_Ch:
            case Block::Data_Graf_Gruz_N: return Threads(s);
            case Block::Data_Podhod_Form: return Records(s, 4, true);
            case Block::Data_Num_Poezd: return Fits(s, 12);
            case Block::Data_Plan_Form: return PlanRows(s);
            case Block::Data_Stanz_Name: return true;  // names, not values
        }
        return true;
    }

private:
    const DataFile& d_;
};

}  // namespace

BoxRequest NevernFormatBox(Block b) {
    return ErrorBox("Неверный формат блока данных " + std::string(BlockName(b)) + " в data.dat", "Ошибка!");
}

void SoobNevernFormat(Block b, Model& m, IDialogs& dialogs) {
    dialogs.Show(NevernFormatBox(b));
    m.Oshibka_Dannih = 1;
}

std::optional<Block> FirstBlockPastValues(const DataFile& d) {
    // The blocks whose records the list building tests are taken in the order
    // in which it builds from them (stations, stop marks, throats, switch
    // sections, switch groups, stretches, queues), so that a file with two
    // malformed blocks gets the message the list building would give first.
    static constexpr Block kOrder[kBlockCount] = {
        Block::Data_Graph_Fragm,  Block::Data_Graph_Vid,    Block::Data_Graph_Lamp,   Block::Data_Sekz,
        Block::Data_Stanz,        Block::Data_Ost_Lok,      Block::Data_Gorl_Stanz,   Block::Data_Put,
        Block::Data_Str,          Block::Data_Gr_Str,       Block::Data_Graph_Peregon, Block::Data_Mig_Lamp,
        Block::Data_Marsh_P,      Block::Data_Marsh_M,      Block::Data_Zakr_Sv,      Block::Data_Sl_Sekz,
        Block::Data_Prov_Torm,    Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N,  Block::Data_Graf_Gruz_Ch,
        Block::Data_Graf_Gruz_N,  Block::Data_Podhod_Form,  Block::Data_Num_Poezd,    Block::Data_Plan_Form,
        Block::Data_Stanz_Name,
    };
    const Extent e(d);
    // Stop marks after the brake test block: the list building rejects the
    // file there, before it looks at the blocks that follow, so a fault of a
    // later block is reported as the stop marks' (and a file whose blocks
    // all fit is left to the list building to reject).
    const bool stopMarksMisplaced =
        d.W(1) > 0 && d.Start(Block::Data_Ost_Lok) > d.Start(Block::Data_Prov_Torm);
    bool pastStopMarks = false;
    for (Block b : kOrder) {
        if (b == Block::Data_Ost_Lok && stopMarksMisplaced) pastStopMarks = true;
        if (!e.Fits(b)) return pastStopMarks ? Block::Data_Ost_Lok : b;
    }
    return std::nullopt;
}

}  // namespace railway
