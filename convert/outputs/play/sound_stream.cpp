#include "convert/outputs/play/sound_stream.h"

#include <pulse/simple.h>

#include <cstdint>
#include <vector>

#include "core/error_stop.h"
#include "convert/outputs/play/pulse_library.h"

namespace morsemid {
namespace {

constexpr const char* kWhere = "while playing";
constexpr const char* kWhereConnecting = "while connecting to the sound server";

}  // namespace

SoundStream::SoundStream(int sample_rate, const std::string& title, int target_milliseconds,
                         int prebuffer_milliseconds, int request_milliseconds)
    : pulse_(LoadedPulse(kWhereConnecting)), sample_rate_(sample_rate) {
  pa_sample_spec samples{};
  samples.format = PA_SAMPLE_S16NE;
  samples.rate = static_cast<std::uint32_t>(sample_rate);
  samples.channels = 1;
  // A small target length (about 50 ms): the server asks for more as soon
  // as that little is queued, so the sound follows the keying and stops
  // soon after it is told to. The rest is left to the server.
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(sample_rate * target_milliseconds / 1000 * 2);
  buffer.prebuf = prebuffer_milliseconds < 0
                      ? static_cast<std::uint32_t>(-1)
                      : static_cast<std::uint32_t>(sample_rate * prebuffer_milliseconds / 1000 * 2);
  buffer.minreq = request_milliseconds < 0
                      ? static_cast<std::uint32_t>(-1)
                      : static_cast<std::uint32_t>(sample_rate * request_milliseconds / 1000 * 2);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  // What the call uses is its own: a call abandoned to a frozen server
  // may yet return after the caller is gone.
  const std::int64_t made = calls_.Call(
      [pulse = &pulse_, samples, buffer, title](int& call_error) {
        return reinterpret_cast<std::intptr_t>(pulse->simple_new(nullptr, "morsemid", PA_STREAM_PLAYBACK, nullptr,
                                                                 title.c_str(), &samples, nullptr, &buffer,
                                                                 &call_error));
      },
      error);
  stream_ = reinterpret_cast<pa_simple*>(made);
  if (stream_ == nullptr) {
    throw ErrorStop(kNoSoundServer, std::string(kWhereConnecting) + " (" + pulse_.ErrorText(error) + ")");
  }
}

SoundStream::~SoundStream() {
  if (stream_ == nullptr || calls_.abandoned()) return;
  int ignored = 0;
  try {
    calls_.Call(
        [pulse = &pulse_, stream = stream_](int& error) -> std::int64_t {
          pulse->simple_flush(stream, &error);
          pulse->simple_free(stream);
          return 0;
        },
        ignored);
  } catch (...) {
    // Unwinding already, or the server no longer answers: the stream
    // goes with the program.
  }
}

void SoundStream::Lost(int error) const {
  throw ErrorStop(kSoundServerLost, std::string(kWhere) + " (" + pulse_.ErrorText(error) + ")");
}

void SoundStream::Write(std::span<const std::int16_t> samples) {
  int error = 0;
  const std::int64_t written = calls_.Call(
      [pulse = &pulse_, stream = stream_,
       piece = std::vector<std::int16_t>(samples.begin(), samples.end())](int& call_error) -> std::int64_t {
        return pulse->simple_write(stream, piece.data(), piece.size() * sizeof piece[0], &call_error);
      },
      error);
  if (written < 0) Lost(error);
}

std::int64_t SoundStream::LatencySamples() {
  int error = 0;
  const std::int64_t latency = calls_.Call(
      [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
        const pa_usec_t microseconds = pulse->simple_get_latency(stream, &call_error);
        return microseconds == static_cast<pa_usec_t>(-1) ? -1 : static_cast<std::int64_t>(microseconds);
      },
      error);
  if (latency < 0) Lost(error);
  return latency * sample_rate_ / 1000000;
}

void SoundStream::Flush() {
  int error = 0;
  const auto call = [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
    return pulse->simple_flush(stream, &call_error);
  };
  if (calls_.Call(call, error) < 0) Lost(error);
}

void SoundStream::Drain() {
  int error = 0;
  const auto call = [pulse = &pulse_, stream = stream_](int& call_error) -> std::int64_t {
    return pulse->simple_drain(stream, &call_error);
  };
  if (calls_.Call(call, error) < 0) Lost(error);
}

}  // namespace morsemid
