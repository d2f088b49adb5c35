#include "convert/outputs/sndfile/audio_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "convert/outputs/audio/block_renderer.h"
#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {
namespace {

// libsndfile sets a target bitrate through a "compression level" from 0
// (the highest bitrate) to 1 (the lowest), mapped linearly onto the
// codec's range and then truncated to a whole kbit/s (MP3) or bit/s
// (Opus). The level is aimed a quarter of a step above the wanted value,
// so that the truncation lands on it.
double CompressionLevelFor(double wanted, double lowest, double highest, double step) {
  const double level = (highest - wanted - step / 4) / (highest - lowest);
  return std::clamp(level, 0.0, 1.0);
}

// libsndfile, or the error stop that says it cannot be loaded.
const SndfileLibrary& LoadedSndfile(const std::string& shown_name) {
  std::string why;
  const SndfileLibrary* library = Sndfile(&why);
  if (library == nullptr) {
    throw IllegalFunctionCall("while creating " + shown_name + " (libsndfile: " + why + ")");
  }
  return *library;
}

constexpr const char* kOutOfMemory = "Out of memory";

// Whether a failure of libsndfile came from a lack of memory: its own
// allocation failed ("Internal malloc () failed"), or a codec's did, which
// it reports as some other failure ("Format not recognised"), with errno
// (cleared before each call) telling the cause.
bool LackOfMemory(int error, std::string_view why) {
  return error == ENOMEM || why.find("malloc") != std::string_view::npos;
}

}  // namespace

EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms) {
  const double dot_samples = timing.SecondsOf(Stretch::kDot) * sample_rate;
  // The shortest a dot can come out once its ends are rounded to samples.
  const auto shortest_dot = static_cast<std::int64_t>(std::floor(dot_samples));
  const auto most = static_cast<int>(shortest_dot / 2);
  const auto wanted = static_cast<int>(std::lround(rise_ms * sample_rate / 1000.0));
  if (wanted > most) return {most, true};
  return {std::max(wanted, 0), false};
}

AudioWriter::AudioWriter(const Timing& timing, const AudioSettings& settings, int fd,
                         std::string shown_name, ByteSink* stream)
    : sf_(LoadedSndfile(shown_name)),
      settings_(settings),
      shown_name_(std::move(shown_name)),
      io_(fd, stream),
      renderer_(std::make_unique<BlockRenderer>(
          timing, settings, kBlockSamples,
          [this](std::span<const std::int16_t> block) { WriteBlock(block); })) {
  SF_INFO info{};
  info.samplerate = settings.sample_rate;
  info.channels = 1;
  info.format = settings.sndfile_format;
  errno = 0;
  file_ = sf_.open_virtual(SoundFileIo::Callbacks(), SFM_WRITE, &info, &io_);
  if (file_ == nullptr) {
    const int error = errno;
    io_.RethrowFailure();
    if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), "while creating " + shown_name_);
    const std::string why = sf_.strerror(nullptr);
    if (LackOfMemory(error, why)) throw ErrorStop(kOutOfMemory, "while creating " + shown_name_);
    throw IllegalFunctionCall("while creating " + shown_name_ + " (libsndfile: " + why + ")");
  }
  try {
    Configure();
  } catch (...) {
    io_.Discard();
    sf_.close(file_);
    file_ = nullptr;
    throw;
  }
}

void AudioWriter::Configure() {
  errno = 0;
  const AudioSettings& settings = settings_;
  const int major = settings.sndfile_format & SF_FORMAT_TYPEMASK;
  const int subtype = settings.sndfile_format & SF_FORMAT_SUBMASK;
  if (major == SF_FORMAT_RF64) {
    // Written as RF64, so that a recording past 4 GiB stays one valid
    // file; a smaller one is turned back into a plain RIFF WAV file when
    // it is closed.
    Check(sf_.command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE) == SF_TRUE,
          "RF64 downgrade");
  }
  const double kbps = settings.bitrate_kbps;
  if (major == SF_FORMAT_MPEG) {
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_.command(file_, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    const BitrateRange range = settings.bitrates;
    double level = CompressionLevelFor(kbps, range.min_kbps, range.max_kbps, 1);
    Check(sf_.command(file_, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level) == SF_TRUE,
          "bitrate");
  }
  if (subtype == SF_FORMAT_OPUS) {
    // libsndfile's Opus level spans its bitrates in bit/s.
    double level = CompressionLevelFor(kbps * 1000, settings.bitrates.min_kbps * 1000.0,
                                       settings.bitrates.max_kbps * 1000.0, 1);
    Check(sf_.command(file_, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level) == SF_TRUE,
          "bitrate");
  }
  if (!settings.title.empty()) {
    Check(sf_.set_string(file_, SF_STR_TITLE, settings.title.c_str()) == 0, "title");
  }
  Check(sf_.set_string(file_, SF_STR_SOFTWARE, "morsemid") == 0, "software tag");
}

AudioWriter::~AudioWriter() {
  if (file_ == nullptr) return;
  // Unwinding: the file is about to be removed, so nothing more reaches it.
  io_.Discard();
  sf_.close(file_);
}

void AudioWriter::Write(std::span<const Stretch> stretches) {
  if (file_ == nullptr) throw IllegalFunctionCall(Where() + " (the file is closed)");
  EndIfSignalled();
  renderer_->Render(stretches);
}

std::int64_t AudioWriter::samples() const { return renderer_->samples(); }

void AudioWriter::WriteBlock(std::span<const std::int16_t> block) {
  const auto count = static_cast<sf_count_t>(block.size());
  errno = 0;
  const sf_count_t written = sf_.write_short(file_, block.data(), count);
  Check(written == count, "samples");
}

void AudioWriter::Check(bool succeeded, const char* what) {
  const int error = errno;
  io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (!succeeded) {
    const std::string why = sf_.strerror(file_);
    if (LackOfMemory(error, why)) throw ErrorStop(kOutOfMemory, Where());
    throw ErrorStop("Device I/O error", Where() + " (" + what + ": " + why + ")");
  }
}

AudioSummary AudioWriter::Finish() {
  if (file_ == nullptr) throw IllegalFunctionCall(Where() + " (the file is closed)");
  renderer_->Flush();
  EndIfSignalled();
  SNDFILE* const file = file_;
  file_ = nullptr;
  errno = 0;
  const int closed = sf_.close(file);
  const int error = errno;
  io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (closed != 0 && LackOfMemory(error, sf_.error_number(closed))) throw ErrorStop(kOutOfMemory, Where());
  if (closed != 0) {
    throw ErrorStop("Device I/O error", Where() + " (" + sf_.error_number(closed) + ")");
  }
  if (!io_.Flush()) io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  AudioSummary summary;
  summary.samples = renderer_->samples();
  summary.seconds = static_cast<double>(summary.samples) / settings_.sample_rate;
  summary.bytes = io_.length();
  summary.rise_ms = renderer_->edge().samples * 1000.0 / settings_.sample_rate;
  summary.rise_shortened = renderer_->edge().shortened;
  return summary;
}

}  // namespace morsemid
