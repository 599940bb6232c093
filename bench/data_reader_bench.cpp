// Speed of reading data.dat: the small test section, and a file of many
// values (a large section's size) as start-up reads it.
#include "railway/section/data_reader.h"
#include "railway/common/texts.h"
#include "test_section.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ReadTestSection(benchmark::State& state) {
    const std::string bytes = railway::testing::TestSectionBytes();
    for (auto _ : state) {
        railway::Model m;
        railway::NullDialogs dialogs;
        benchmark::DoNotOptimize(railway::ReadDataDat(bytes, m, dialogs));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadTestSection);

void BM_ReadManyValues(benchmark::State& state) {
    // 50 000 values in front of the test section's blocks, 16 to a line,
    // decimal and hexadecimal mixed.
    std::string body = "1,1,1,1,1,1\n";
    for (int k = 0; k < 50000; ++k) body += (k % 3 == 0 ? "0A1Fh" : std::to_string(k)) + (k % 16 == 15 ? "\n" : ",");
    const std::string bytes = body + "\n" + railway::testing::TestSectionBytes();
    for (auto _ : state) {
        railway::Model m;
        railway::NullDialogs dialogs;
        benchmark::DoNotOptimize(railway::ReadDataDat(bytes, m, dialogs));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadManyValues);

void BM_NazvStanz(benchmark::State& state) {
    railway::DataFile d;
    d.Mas_Stanz_Name = {"Ново-&Сел(ки/кам/ки)", "Березовка", "Лесн(ая/ой/ую)"};
    int form = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(railway::Nazv_Stanz(d, 1 + form % 3, form % 4));
        ++form;
    }
}
BENCHMARK(BM_NazvStanz);

}  // namespace
