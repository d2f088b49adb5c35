#include "convert/outputs/audio/wav_output.h"

#include <sndfile.h>

#include <array>

#include "core/error_stop.h"
#include "convert/outputs/audio/wav_pieces.h"
#include "convert/outputs/encoding/audio_output.h"
#include "convert/outputs/audio/wav_writer.h"
#include "convert/sound/sample_counter.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 1> kExtensions{".wav"};
constexpr std::array kSettings{SettingRow{Setting::kTone, kToneRange, {}},
                               SettingRow{Setting::kRate, kRateRange, {}},
                               SettingRow{Setting::kRise, kRiseRange, {}}};
// libsndfile's WAV, for the tests and benchmarks that compare its samples
// with another codec's; the program writes WAV files with its own writer.
constexpr SndfileCodec kCodec{"WAV", SF_FORMAT_RF64 | SF_FORMAT_PCM_16};

// A WAV file's time is copying its bytes into the file (for 9 hours at
// 16 kHz about 0.6 s of system time; rendering them takes 0.03 s), and
// copies into one file do not add up: on ext4 four writers took three
// times the system time of one, fifteen more than five times. One writer
// beside the renderer, writing a megabyte at a time, took 0.45 s against
// 0.64 s on the converting thread alone; more would only contend.
constexpr int kWavWriters = 1;

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  if (inputs.target.sink == nullptr || !inputs.key_beforehand) {
    throw IllegalFunctionCall("while creating " + inputs.target.shown_name + " (no file to write)");
  }
  const AudioSettings settings = SndfileAudioSettings(kCodec, inputs.settings);
  SampleCounter counter(inputs.timing, settings.sample_rate);
  // The timeline is keyed once into a counter first, so that the header
  // holds its lengths and is written in order, as onto a pipe.
  inputs.key_beforehand(counter);
  const int rate = settings.sample_rate;
  // A recording longer than a minute, into a file, is copied into it by a
  // thread of its own while this one renders; onto a pipe the bytes go
  // out in order from this thread.
  if (!inputs.target.in_order && inputs.target.fd >= 0 && JobsFor(settings.jobs) > 1 &&
      counter.samples() > kOneCoreSeconds * rate) {
    try {
      return std::make_unique<AudioOutput<WavPieceWriter>>(
          rate, inputs.target.fd, inputs.target.shown_name, inputs.timing, settings,
          counter.samples(), kWavWriters);
    } catch (const PieceWorkers::NoThreads&) {
      // No room for another thread: the same file, on this one.
    }
  }
  return std::make_unique<AudioOutput<WavWriter>>(rate, *inputs.target.sink, inputs.timing,
                                                      settings, counter.samples());
}

constexpr OutputHandler kHandler{
    .name = "wav",
    .extensions = kExtensions,
    .description = "WAV",
    .help = "WAV, 16-bit PCM",
    .settings = kSettings,
    .streams = true,
    .make = Make,
};

}  // namespace

const OutputHandler& WavOutput() { return kHandler; }
const SndfileCodec& WavCodec() { return kCodec; }

}  // namespace morsemid
