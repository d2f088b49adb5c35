/*
 * Plays 16-bit mono samples through libpulse's blocking simple API, whose functions are reached
 * through a table loaded at run time. The constructor loads that table and connects, and throws
 * ErrorStop if either step fails, so the other methods can count on a live stream. A call the
 * server refuses ends in Lost, which turns the error code into an ErrorStop.
 */
#include "convert/outputs/play/sound_stream.h"

#include <pulse/simple.h>

#include "core/error_stop.h"
#include "convert/outputs/play/pulse_library.h"

namespace morsemid {
namespace {

constexpr const char* kWhere = "while playing";
constexpr const char* kWhereConnecting = "while connecting to the sound server";

const PulseLibrary& LoadedPulse() {
  std::string why;
  const PulseLibrary* library = Pulse(&why);
  if (library == nullptr) {
    throw ErrorStop(kNoSoundServer, std::string(kWhereConnecting) + " (" + why + ")");
  }
  return *library;
}

}  // namespace

SoundStream::SoundStream(int sample_rate, const std::string& title)
    : pulse_(LoadedPulse()), sample_rate_(sample_rate) {
  pa_sample_spec samples{};
  samples.format = PA_SAMPLE_S16NE;
  samples.rate = static_cast<std::uint32_t>(sample_rate);
  samples.channels = 1;
  // A target length of about 50 ms: the server asks for more as soon as
  // that little is queued, so the sound follows the keying and stops soon
  // after it is told to. The rest is left to the server.
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  // In bytes, two per sample: at 44100 Hz, 44100 * 50 / 1000 = 2205 samples, so 4410 bytes.
  // Doubling after the division keeps the result even, never half a sample.
  buffer.tlength = static_cast<std::uint32_t>(sample_rate * kTargetMilliseconds / 1000 * 2);
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = static_cast<std::uint32_t>(-1);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  stream_ = pulse_.simple_new(nullptr, "morsemid", PA_STREAM_PLAYBACK, nullptr, title.c_str(),
                              &samples, nullptr, &buffer, &error);
  if (stream_ == nullptr) {
    throw ErrorStop(kNoSoundServer,
                    std::string(kWhereConnecting) + " (" + pulse_.ErrorText(error) + ")");
  }
}

SoundStream::~SoundStream() {
  if (stream_ == nullptr) return;
  // A destructor must not throw, so a failed flush is passed over and the stream is still freed.
  int ignored = 0;
  pulse_.simple_flush(stream_, &ignored);
  pulse_.simple_free(stream_);
}

void SoundStream::Lost(int error) const {
  throw ErrorStop(kSoundServerLost, std::string(kWhere) + " (" + pulse_.ErrorText(error) + ")");
}

void SoundStream::Write(std::span<const std::int16_t> samples) {
  int error = 0;
  if (pulse_.simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0) Lost(error);
}

std::int64_t SoundStream::LatencySamples() {
  int error = 0;
  const pa_usec_t latency = pulse_.simple_get_latency(stream_, &error);
  if (latency == static_cast<pa_usec_t>(-1)) Lost(error);
  // Microseconds to samples, multiplying first to keep the fraction: 50000 us at 44100 Hz gives
  // 2205.
  return static_cast<std::int64_t>(latency * static_cast<pa_usec_t>(sample_rate_) / 1000000);
}

void SoundStream::Flush() {
  int error = 0;
  if (pulse_.simple_flush(stream_, &error) < 0) Lost(error);
}

void SoundStream::Drain() {
  int error = 0;
  if (pulse_.simple_drain(stream_, &error) < 0) Lost(error);
}

}  // namespace morsemid
