// The conversion of the worst-case text (32 767 points: six elements each,
// the longest file the program writes) into memory and onto the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "convert/files/byte_sink.h"
#include "convert/convert_file.h"

namespace {

// A directory holding the worst-case text, removed at the end.
class WorstCase {
 public:
  // mkdtemp replaces the X's in the string it is given, so pattern must be writable and holds the
  // directory's real name afterwards.
  WorstCase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morsemid-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before a conversion reads it.
    std::ofstream(dir_ / "WORST.TXT", std::ios::binary) << std::string(32767, '.');
  }
  ~WorstCase() { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  morsemid::ConversionRequest Request() const {
    morsemid::ConversionRequest request;
    request.input_name = Path("WORST.TXT");
    request.output_name = Path("WORST.MID");
    request.wpm = 20;
    return request;
  }

 private:
  std::filesystem::path dir_;
};

void BM_ConvertWorstCaseToMemory(benchmark::State& state) {
  // Made outside the timed loop, so writing the text is not part of the measurement.
  const WorstCase files;
  for (auto _ : state) {
    // A new sink each round keeps the output from piling up over the rounds.
    morsemid::MemorySink sink;
    morsemid::ConversionListener nobody;
    benchmark::DoNotOptimize(morsemid::ConvertText(files.Request(), sink, nobody));
  }
  // The bytes of a round are a fixed figure, not measured, and appear in both benchmarks: a change
  // to the text or the request means changing them too.
  state.SetBytesProcessed(state.iterations() * 1966094);
}
BENCHMARK(BM_ConvertWorstCaseToMemory)->Unit(benchmark::kMillisecond);

void BM_ConvertWorstCaseToFile(benchmark::State& state) {
  const WorstCase files;
  for (auto _ : state) {
    morsemid::ConversionListener nobody;
    // Each round writes to the same output name, so later rounds meet the file of the one before.
    benchmark::DoNotOptimize(morsemid::ConvertFile(files.Request(), nobody));
  }
  state.SetBytesProcessed(state.iterations() * 1966094);
}
BENCHMARK(BM_ConvertWorstCaseToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
