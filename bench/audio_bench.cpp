// The audio writers alone: ten minutes of PARIS at 20 WPM, 16 kHz, rendered
// and written as WAV (the rendering and the writes; through libsndfile and
// through the program's own WAV writer, which the conversion uses) and as
// MP3 (LAME's share), into a temporary file each round.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/outputs/sndfile/audio_writer.h"
#include "convert/outputs/audio/mp3_output.h"
#include "convert/outputs/audio/wav_output.h"
#include "convert/outputs/audio/wav_writer.h"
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

void WriteMinutes(benchmark::State& state, const morsemid::OutputHandler& handler,
                  const morsemid::SndfileCodec& codec) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("morsemid-audio-bench-" + std::to_string(getpid())))
          .string();
  const morsemid::OutputSettings defaults = morsemid::DefaultSettings(handler);
  const morsemid::AudioSettings settings = morsemid::SndfileAudioSettings(codec, defaults);
  if (morsemid::CheckSettings(handler, defaults)) {
    state.SkipWithError("the format cannot be written here");
    return;
  }
  const morsemid::Timing timing = morsemid::StandardTiming(20);
  const std::vector<Stretch> word = Paris();
  const int words = 200;  // ten minutes
  std::int64_t samples = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    {
      morsemid::AudioWriter writer(timing, settings, fd, "BENCH");
      writer.Write(std::vector<Stretch>{Stretch::kLetterGap});
      for (int i = 0; i < words; ++i) writer.Write(word);
      samples += writer.Finish().samples;
    }
    close(fd);
  }
  std::filesystem::remove(path);
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}

void BM_TenMinutesOfWav(benchmark::State& state) { WriteMinutes(state, morsemid::WavOutput(), morsemid::WavCodec()); }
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

void BM_TenMinutesOfMp3(benchmark::State& state) { WriteMinutes(state, morsemid::Mp3Output(), morsemid::Mp3Codec()); }
BENCHMARK(BM_TenMinutesOfMp3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
