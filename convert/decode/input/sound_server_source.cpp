#include "convert/decode/input/sound_server_source.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/outputs/play/pulse_library.h"
#include "core/error_stop.h"
#include "core/printable.h"

namespace morsemid {
namespace {

constexpr const char* kWhere = "while recording";
constexpr const char* kWhereConnecting = "while connecting to the sound server";
constexpr std::size_t kFragmentSamples =
    SoundServerSource::kRate * SoundServerSource::kFragmentMilliseconds / 1000;

}  // namespace

SoundServerSource::SoundServerSource(const std::optional<std::string>& source, const std::string& title)
    : pulse_(LoadedPulse(kWhereConnecting)) {
  pa_sample_spec samples{};
  samples.format = PA_SAMPLE_FLOAT32NE;
  samples.rate = kRate;
  samples.channels = 1;
  // The server hands the recording over a fragment at a time: a small one,
  // so that the key is heard as it moves.
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(-1);
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = static_cast<std::uint32_t>(-1);
  buffer.fragsize = static_cast<std::uint32_t>(kFragmentSamples * sizeof(float));
  int error = 0;
  const std::int64_t made = calls_.Call(
      [pulse = &pulse_, samples, buffer, title, source](int& call_error) {
        return reinterpret_cast<std::intptr_t>(
            pulse->simple_new(nullptr, "morsemid", PA_STREAM_RECORD, source ? source->c_str() : nullptr,
                              title.c_str(), &samples, nullptr, &buffer, &call_error));
      },
      error);
  stream_ = reinterpret_cast<pa_simple*>(made);
  if (stream_ != nullptr) return;
  if (error == PA_ERR_NOENTITY) {
    throw ErrorStop(kNoSuchSoundSource,
                    "while recording from " + (source ? Printable(*source) : std::string("the default source")));
  }
  throw ErrorStop(kNoSoundServer, std::string(kWhereConnecting) + " (" + pulse_.ErrorText(error) + ")");
}

SoundServerSource::~SoundServerSource() {
  if (stream_ == nullptr || calls_.abandoned()) return;
  int ignored = 0;
  try {
    calls_.Call(
        [pulse = &pulse_, stream = stream_](int&) -> std::int64_t {
          pulse->simple_free(stream);
          return 0;
        },
        ignored);
  } catch (...) {
    // Unwinding already, or the server no longer answers: the stream
    // goes with the program.
  }
}

std::size_t SoundServerSource::Read(std::span<float> samples) {
  const std::size_t count = std::min(samples.size(), kFragmentSamples);
  if (count == 0) return 0;
  // The call fills a buffer of its own: one abandoned to a frozen server
  // may yet write into it after the caller is gone.
  auto fragment = std::make_shared<std::vector<float>>(count);
  int error = 0;
  const std::int64_t read = calls_.Call(
      [pulse = &pulse_, stream = stream_, fragment](int& call_error) -> std::int64_t {
        return pulse->simple_read(stream, fragment->data(), fragment->size() * sizeof(float), &call_error);
      },
      error);
  if (read < 0) throw ErrorStop(kSoundServerLost, std::string(kWhere) + " (" + pulse_.ErrorText(error) + ")");
  std::copy(fragment->begin(), fragment->end(), samples.begin());
  return count;
}

}  // namespace morsemid
