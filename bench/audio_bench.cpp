// The audio writers alone: ten minutes of PARIS at 20 WPM, 16 kHz, rendered
// and written as WAV (the rendering and the writes, by the WAV row's writer
// into a file and by the program's own WAV writer in order, as onto a pipe)
// and as MP3 (LAME's share), into a temporary file each round.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/outputs/audio/wav_writer.h"
#include "convert/outputs/output_table.h"
#include "convert/sound/sample_counter.h"
#include "convert/files/stream_sink.h"
#include "convert/timing/timing.h"

namespace {

using morsemid::Stretch;

// PARIS with its word gap: 50 units, 3 s at 20 WPM.
std::vector<Stretch> Paris() {
  using enum Stretch;
  return {kDot, kElementGap, kDash, kElementGap, kDash, kElementGap, kDot, kLetterGap,
          kDot, kElementGap, kDash, kLetterGap,
          kDot, kElementGap, kDash, kElementGap, kDot, kLetterGap,
          kDot, kElementGap, kDot, kLetterGap,
          kDot, kElementGap, kDot, kElementGap, kDot, kWordGap};
}

// Ten minutes of PARIS written by the output table's row named `format`,
// as a conversion writes it into a file: the row's own writer, its
// timeline keyed once beforehand where the row needs its length.
void WriteMinutes(benchmark::State& state, std::string_view format) {
  const morsemid::OutputHandler* handler = morsemid::HandlerNamed(format);
  if (handler == nullptr) {
    state.SkipWithError("the output table has no such row");
    return;
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / ("morsemid-audio-bench-" + std::to_string(getpid())))
          .string();
  morsemid::WriterInputs inputs;
  inputs.timing = morsemid::StandardTiming(20);
  inputs.settings = morsemid::DefaultSettings(*handler);
  inputs.settings.title = "BENCH";
  if (morsemid::CheckSettings(*handler, inputs.settings)) {
    state.SkipWithError("the format cannot be written here");
    return;
  }
  const std::vector<Stretch> word = Paris();
  const int words = 200;  // ten minutes
  const auto key = [&word](morsemid::TimelineWriter& writer) {
    writer.Write(std::vector<Stretch>{Stretch::kLetterGap});
    for (int i = 0; i < words; ++i) writer.Write(word);
  };
  inputs.key_beforehand = key;
  std::int64_t samples = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    {
      morsemid::StreamSink sink(fd, "BENCH");
      inputs.target = {&sink, fd, nullptr, "BENCH"};
      const std::unique_ptr<morsemid::OutputWriter> writer = handler->make(inputs);
      key(*writer);
      samples += writer->Finish().audio->samples;
      sink.Flush();
    }
    close(fd);
  }
  std::filesystem::remove(path);
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}

void BM_TenMinutesOfWav(benchmark::State& state) { WriteMinutes(state, "wav"); }
BENCHMARK(BM_TenMinutesOfWav)->Unit(benchmark::kMillisecond);

// The WAV file as the conversion writes it: the program's own writer, in
// order onto the file (the samples counted first, as the header needs).
void BM_TenMinutesOfWavInOrder(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("morsemid-wav-bench-" + std::to_string(getpid())))
          .string();
  morsemid::AudioSettings settings;
  const morsemid::Timing timing = morsemid::StandardTiming(20);
  const std::vector<Stretch> word = Paris();
  const int words = 200;  // ten minutes
  std::int64_t samples = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    {
      morsemid::SampleCounter counter(timing, settings.sample_rate);
      counter.Write(std::vector<Stretch>{Stretch::kLetterGap});
      for (int i = 0; i < words; ++i) counter.Write(word);
      morsemid::StreamSink sink(fd, "BENCH");
      morsemid::WavWriter writer(sink, timing, settings, counter.samples());
      writer.Write(std::vector<Stretch>{Stretch::kLetterGap});
      for (int i = 0; i < words; ++i) writer.Write(word);
      samples += writer.Finish().samples;
      sink.Flush();
    }
    close(fd);
  }
  std::filesystem::remove(path);
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenMinutesOfWavInOrder)->Unit(benchmark::kMillisecond);

void BM_TenMinutesOfMp3(benchmark::State& state) { WriteMinutes(state, "mp3"); }
BENCHMARK(BM_TenMinutesOfMp3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
