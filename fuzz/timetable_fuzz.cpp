// Runs the timetable and plan look-ups on arbitrary values and block
// starts.  Input: 16-bit little-endian words, the first 25 the block
// starts, the rest the values of the file.  Nothing may crash or hang, and
// no answer may depend on the words past the last value (run with zeros
// there and again with FFFFh, the answers agree).
#include "railway/timetable/plan.h"
#include "railway/timetable/timetable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace railway;

namespace {

// Stands in for the train queues and writes each added train into a log, so that two runs can be
// compared as text.
class RecordingQueues final : public IPlanOcheredi {
public:
    std::string log;
    // The answer depends on the queue number alone (0, 1, 2, 0, ...), so it cannot make the two
    // runs differ.
    int Kol_Zatora(std::size_t q) override { return static_cast<int>(q % 3); }
    void Dob_Poezd(std::size_t q, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty, std::uint8_t otpr,
                   std::uint8_t nazn, std::uint8_t sostav) override {
        log += "Q" + std::to_string(q) + "," + std::to_string(nomer) + "," + std::to_string(ojidanie) + "," +
               std::to_string(minuty) + "," + std::to_string(otpr) + "," + std::to_string(nazn) + "," +
               std::to_string(sostav) + ";";
    }
};

// Returns all recorded answers as one string. The model is built afresh on each call, so nothing
// carries over from the run with the other padding.
std::string Run(const DataFile& base, std::uint16_t pad) {
    auto sim = std::make_unique<Sim>();
    // A fixed seed gives both runs the same random sequence; otherwise they could differ without
    // any read past the values.
    LcgRandom rnd(7);
    RecordingDialogs dialogs;
    sim->S.random = &rnd;
    sim->S.dialogs = &dialogs;
    sim->M.Data = base;
    std::fill(sim->M.Data.Mas_Data.begin() + static_cast<std::ptrdiff_t>(sim->M.Data.ValueCount),
              sim->M.Data.Mas_Data.end(), pad);
    const DataFile& d = sim->M.Data;
    // The set-up reads only values of the file.
    auto v = [&d](std::size_t i) -> int { return i < d.ValueCount ? d.Mas_Data[i] : 0; };
    // At most 39 stations; the list gets one item more because stations are numbered from 1.
    const int stanc = v(1) % 40;
    sim->M.Stanz.Resize(static_cast<std::size_t>(stanc) + 1);
    for (int s = 1; s <= stanc; ++s) {
        sim->M.Stanz.GetItem(s).Stoyanka_Pass = static_cast<std::uint8_t>(v(s + 5) & 0x1F);
        sim->M.Stanz.GetItem(s).Stoyanka_Gruz = static_cast<std::uint8_t>(v(s + 6) & 0x3F);
    }
    sim->M.Ocheredi.resize(static_cast<std::size_t>(v(2) % 8));
    for (std::size_t q = 0; q < sim->M.Ocheredi.size(); ++q) sim->M.Ocheredi[q].Stanz = static_cast<std::uint8_t>(q + 1);

    std::string out;
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch,
                    Block::Data_Graf_Gruz_N}) {
        // Stay times are asked only for the first 49 records of a block and their first 8 stops,
        // to bound the work; later records are still walked and checked for range.
        GrafWalker w(d, b);
        TRec_Data_Graf rec;
        int n = 0;
        while (w.Next(rec) == GrafShag::Zapis) {
            // A record takes 7 words and 3 more per stop, so one with 2 stops needs 13 words, all
            // before ValueCount.
            if (rec.Nach >= d.ValueCount || rec.Nach + 7 + 3 * rec.Kol_Ostanovok > d.ValueCount) __builtin_trap();
            ++n;
            // Every number of the thread, at every stop, for each query.
            for (int k = 0; k < 4 && n < 50; ++k)
                for (std::size_t i = 0; i < rec.Kol_Ostanovok && i < 8; ++i)
                    for (int zapros = 0; zapros < 3; ++zapros)
                        out += std::to_string(Vremya_Stoyanki(*sim, rec.Ostanovka(d, i).Stanz,
                                                              b == Block::Data_Graf_Gruz_Ch || b == Block::Data_Graf_Gruz_N
                                                                  ? 1
                                                                  : 2 + (k & 1),
                                                              rec.Nomera[k], zapros)) +
                               ",";
        }
        // The walker's final state goes in too, so a walk that ends differently under the other
        // padding is noticed even with equal counts.
        out += "G" + std::to_string(n) + "/" + std::to_string(static_cast<int>(w.Last())) + ";";
    }

    PlanWalker w(d);
    TRec_Data_Plan_Form row;
    int n = 0;
    while (w.Next(row) == PlanShag::Zapis && n < 200) {
        if (row.Nach + row.Dlina > d.ValueCount) __builtin_trap();
        ++n;
        for (int data : {101, 3101, 102, 2802, 103, 1512, 3112})
            out += Prov_Kurs(*sim, row, data) ? "1" : "0";
        // This queue and its log are discarded; only the call on q below contributes queue entries
        // to the result.
        Plan_Oborot(*sim, *std::make_unique<RecordingQueues>(), row.Oborot);
        TRec_Poezd p;
        p.Nomer = row.Nomer;
        p.Vrem_Podhoda = row.Vremya;
        out += "," + std::to_string(Vich_Opozd_Plan(*sim, p)) + ";";
    }
    RecordingQueues q;
    sim->Clock.Chas = v(3) % 24;
    // Gives whole tens of minutes from 0 to 50: a value of 27 becomes 27 % 6 * 10 = 30.
    sim->Clock.Min = v(4) % 6 * 10;
    sim->Clock.Desyat_Sek = 1;
    Prov_Plan_Form(*sim, q);
    out += q.log + "|";
    for (const BoxRequest& b : dialogs.shown) out += b.text + "|";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t words = size / 2;
    // Input too short for the block starts is passed over, and the upper limit keeps a single run
    // short.
    if (words < kBlockCount || words > kBlockCount + 4000) return 0;
    auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)); };
    DataFile d;
    for (std::size_t k = 0; k < kBlockCount; ++k) d.Nach[k] = word(k);
    d.ValueCount = words - kBlockCount;
    // Larger than any 16-bit block start, so even a start of 65535 points into the padding and not
    // outside the array. It also leaves word 0 readable as zero when the input holds no values.
    d.Mas_Data.assign(70000, 0);
    for (std::size_t i = 0; i < d.ValueCount; ++i) d.Mas_Data[i] = word(kBlockCount + i);
    d.Tip_Uchastka = d.Mas_Data[0];
    if (Run(d, 0) != Run(d, 0xFFFF)) __builtin_trap();
    return 0;
}
