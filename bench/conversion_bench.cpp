// The conversion of the worst-case text (32 767 points: six elements each,
// the longest file the program writes) into memory and onto the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/screen.h"
#include "convert/byte_sink.h"
#include "convert/convert_file.h"

namespace {

// A directory holding the worst-case text, removed at the end.
class WorstCase {
 public:
  WorstCase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morsemid-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::ofstream(dir_ / "WORST.TXT", std::ios::binary) << std::string(32767, '.');
  }
  ~WorstCase() { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

void BM_ConvertWorstCaseToMemory(benchmark::State& state) {
  const WorstCase files;
  for (auto _ : state) {
    morsemid::Screen screen;
    morsemid::MemorySink sink;
    benchmark::DoNotOptimize(morsemid::ConvertText(screen, files.Path("WORST.TXT"), sink, 20));
  }
  state.SetBytesProcessed(state.iterations() * 1966094);
}
BENCHMARK(BM_ConvertWorstCaseToMemory)->Unit(benchmark::kMillisecond);

void BM_ConvertWorstCaseToFile(benchmark::State& state) {
  const WorstCase files;
  for (auto _ : state) {
    morsemid::Screen screen;
    benchmark::DoNotOptimize(
        morsemid::ConvertFile(screen, files.Path("WORST.TXT"), files.Path("WORST.MID"), 20));
  }
  state.SetBytesProcessed(state.iterations() * 1966094);
}
BENCHMARK(BM_ConvertWorstCaseToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
