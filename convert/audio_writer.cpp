#include "convert/audio_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

#include "convert/lame_library.h"
#include "convert/mp3_pieces.h"
#include "convert/sndfile_library.h"
#include "core/error_stop.h"
#include "core/interrupt.h"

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

std::string ToText(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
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

// libmp3lame, or the error stop that says it cannot be loaded.
const LameLibrary& LoadedLame(const std::string& shown_name) {
  std::string why;
  const LameLibrary* library = Lame(&why);
  if (library == nullptr) {
    throw IllegalFunctionCall("while creating " + shown_name + " (libmp3lame: " + why + ")");
  }
  return *library;
}

bool IsMp3(const OutputFormat& format) { return format.name == "mp3"; }

}  // namespace

EdgeLength EdgeFor(const Timing& timing, int sample_rate, double rise_ms) {
  // Each edge lies across its keying instant, half in the tone and half in
  // the gap, so it may be as long as the shortest tone (a dot) and the
  // shortest gap (between the elements of a sign) once their ends are
  // rounded to samples: then a fall and the next rise meet at most.
  const double unit_samples =
      std::min(timing.SecondsOf(Stretch::kDot), timing.SecondsOf(Stretch::kElementGap)) *
      sample_rate;
  const auto most = static_cast<int>(std::floor(unit_samples));
  const auto wanted = static_cast<int>(std::lround(rise_ms * sample_rate / 1000.0));
  if (wanted > most) return {most, true};
  return {std::max(wanted, 0), false};
}

std::optional<std::string> CheckAudioSettings(const AudioSettings& settings) {
  const OutputFormat* format = settings.format;
  if (format == nullptr || format->is_midi()) return "not an audio format";
  if (!(settings.tone_hz >= kMinToneHz && settings.tone_hz <= kMaxToneHz)) {
    return "--tone " + ToText(settings.tone_hz) + ": the tone must be from 200 to 2000 Hz";
  }
  if (!TakesSampleRate(*format, settings.sample_rate)) {
    return "--rate " + std::to_string(settings.sample_rate) + ": " +
           std::string(format->description) + " takes a sample rate of " +
           SampleRatesText(*format) + " Hz";
  }
  if (!(settings.rise_ms >= 0 && settings.rise_ms <= kMaxRiseMs)) {
    return "--rise " + ToText(settings.rise_ms) + ": the rise must be from 0 to 20 ms";
  }
  if (format->has_bitrate) {
    const BitrateRange range = BitratesAt(*format, settings.sample_rate);
    if (settings.bitrate_kbps < range.min_kbps || settings.bitrate_kbps > range.max_kbps) {
      return "--bitrate " + std::to_string(settings.bitrate_kbps) + ": " +
             std::string(format->description) + " at " + std::to_string(settings.sample_rate) +
             " Hz takes " + std::to_string(range.min_kbps) + " to " +
             std::to_string(range.max_kbps) + " kbit/s";
    }
  }
  if (!(settings.jobs >= 0 && settings.jobs <= kMaxJobs)) {
    return "--jobs " + std::to_string(settings.jobs) + ": the threads must be from 1 to " +
           std::to_string(kMaxJobs);
  }
  if (IsMp3(*format)) return Mp3UnwritableReason();
  return UnwritableReason(*format, settings.sample_rate);
}

AudioWriter::AudioWriter(const Timing& timing, const AudioSettings& settings, int fd,
                         std::string shown_name)
    : settings_(settings),
      shown_name_(std::move(shown_name)),
      edge_(EdgeFor(timing, settings.sample_rate, settings.rise_ms)),
      shape_(settings.tone_hz, settings.sample_rate, edge_.samples),
      io_(fd),
      sink_(io_, shown_name_),
      clock_(timing, settings.sample_rate) {
  block_.reserve(kBlockSamples);
  if (IsMp3(*settings.format)) {
    OpenMp3(timing);
  } else {
    OpenSndfile();
  }
  open_ = true;
}

void AudioWriter::OpenMp3(const Timing& timing) {
  const LameLibrary& lame = LoadedLame(shown_name_);
  // The silence before the first tone's rise, which the encoder's delay
  // may be taken out of.
  SampleClock opening(timing, settings_.sample_rate);
  const std::int64_t leading = opening.Advance(Stretch::kLetterGap) - shape_.lead();
  mp3_plan_ = PlanMp3(lame, settings_.sample_rate, settings_.bitrate_kbps, leading);
  try {
    const int jobs = JobsFor(settings_.jobs);
    if (jobs > 1 && CutsCleanly(lame, timing)) {
      mp3_ = std::make_unique<Mp3PieceEncoder>(lame, settings_.sample_rate, mp3_plan_,
                                               settings_.title, sink_, Where(), jobs);
    } else {
      mp3_ = std::make_unique<Mp3Encoder>(lame, settings_.sample_rate, mp3_plan_, settings_.title,
                                          sink_, Where());
    }
  } catch (...) {
    io_.Discard();
    throw;
  }
}

bool AudioWriter::CutsCleanly(const LameLibrary& lame, const Timing& timing) const {
  // Pieces join only with the gapless tag or with the encoder's delay left
  // out of the opening silence, and they are cut in the silence between
  // signs, which must hold the join: then every piece ends within a sign's
  // length of its target, and memory stays bounded.
  if (!mp3_plan_.tagged && mp3_plan_.dropped == 0) return false;
  const double gap = std::min(timing.SecondsOf(Stretch::kLetterGap), timing.SecondsOf(Stretch::kWordGap)) *
                     settings_.sample_rate;
  const double silent = std::floor(gap) - 2 * shape_.lead() - 2;
  return silent >= Mp3CutSilence(lame, settings_.sample_rate, mp3_plan_.bitrate_kbps);
}

int JobsFor(int asked) {
  if (asked > 0) return asked;
  const auto cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(cores, kMaxJobs);
}

void AudioWriter::OpenSndfile() {
  sf_ = &LoadedSndfile(shown_name_);
  const AudioSettings& settings = settings_;
  SF_INFO info{};
  info.samplerate = settings.sample_rate;
  info.channels = 1;
  info.format = settings.format->sndfile_format;
  file_ = sf_->open_virtual(SoundFileIo::Callbacks(), SFM_WRITE, &info, &io_);
  if (file_ == nullptr) {
    if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), "while creating " + shown_name_);
    throw IllegalFunctionCall("while creating " + shown_name_ +
                              " (libsndfile: " + sf_->strerror(nullptr) + ")");
  }
  try {
    Configure();
  } catch (...) {
    io_.Discard();
    sf_->close(file_);
    file_ = nullptr;
    throw;
  }
}

void AudioWriter::IoSink::Check() const {
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), "while writing " + shown_name_);
}

void AudioWriter::IoSink::Append(std::span<const unsigned char> bytes) {
  Check();
  io_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  Check();
}

void AudioWriter::IoSink::WriteAt(std::int64_t offset, std::span<const unsigned char> bytes) {
  Check();
  const std::int64_t end = io_.Tell();
  io_.Seek(offset, SEEK_SET);
  io_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  io_.Seek(end, SEEK_SET);
  Check();
}

void AudioWriter::Configure() {
  const AudioSettings& settings = settings_;
  const int major = settings.format->sndfile_format & SF_FORMAT_TYPEMASK;
  const int subtype = settings.format->sndfile_format & SF_FORMAT_SUBMASK;
  if (major == SF_FORMAT_RF64) {
    // Written as RF64, so that a recording past 4 GiB stays one valid
    // file; a smaller one is turned back into a plain RIFF WAV file when
    // it is closed.
    Check(sf_->command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE) == SF_TRUE,
          "RF64 downgrade");
  }
  const double kbps = settings.bitrate_kbps;
  if (subtype == SF_FORMAT_OPUS) {
    // libsndfile's Opus range: 6 to 256 kbit/s, in bit/s.
    double level = CompressionLevelFor(kbps * 1000, 6000, 256000, 1);
    Check(sf_->command(file_, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level) == SF_TRUE,
          "bitrate");
  }
  if (!settings.title.empty()) {
    Check(sf_->set_string(file_, SF_STR_TITLE, settings.title.c_str()) == 0, "title");
  }
  Check(sf_->set_string(file_, SF_STR_SOFTWARE, "morsemid") == 0, "software tag");
}

AudioWriter::~AudioWriter() {
  if (!open_) return;
  // Unwinding: the file is about to be removed, so nothing more reaches it.
  io_.Discard();
  if (file_ != nullptr) sf_->close(file_);
}

void AudioWriter::Write(std::span<const Stretch> stretches) {
  if (!open_) throw IllegalFunctionCall(Where() + " (the file is closed)");
  EndIfSignalled();
  for (const Stretch stretch : stretches) {
    const std::int64_t start = clock_.now();
    const std::int64_t end = clock_.Advance(stretch);
    // A gap is laid when the next tone (or the end) shows how much of it
    // the edges leave silent.
    if (IsTone(stretch)) LayTone(start, end);
  }
}

void AudioWriter::LayTone(std::int64_t start, std::int64_t end) {
  std::span<const std::int16_t> tone = shape_.Tone(end - start);
  const std::int64_t from = start - shape_.lead();
  LaySilence(from - laid_);
  // A rise reaching back past what is laid (no opening gap) loses its
  // first samples rather than shifting the tone.
  if (from < laid_)
    tone = tone.subspan(static_cast<std::size_t>(
        std::min<std::int64_t>(laid_ - from, static_cast<std::int64_t>(tone.size()))));
  laid_ = std::max(laid_, end + shape_.lead());
  while (!tone.empty()) {
    const std::size_t room = kBlockSamples - block_.size();
    const std::size_t count = std::min(room, tone.size());
    block_.insert(block_.end(), tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(count));
    tone = tone.subspan(count);
    if (block_.size() == kBlockSamples) WriteBlock();
  }
}

void AudioWriter::LaySilence(std::int64_t length) {
  laid_ += std::max<std::int64_t>(length, 0);
  auto left = static_cast<std::size_t>(std::max<std::int64_t>(length, 0));
  while (left > 0) {
    const std::size_t count = std::min(kBlockSamples - block_.size(), left);
    block_.resize(block_.size() + count, 0);
    left -= count;
    if (block_.size() == kBlockSamples) WriteBlock();
  }
}

void AudioWriter::WriteBlock() {
  if (block_.empty()) return;
  if (mp3_ != nullptr) {
    mp3_->Encode(block_);
    block_.clear();
    return;
  }
  const auto count = static_cast<sf_count_t>(block_.size());
  const sf_count_t written = sf_->write_short(file_, block_.data(), count);
  Check(written == count, "samples");
  block_.clear();
}

void AudioWriter::Check(bool succeeded, const char* what) {
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (!succeeded) {
    throw ErrorStop("Device I/O error", Where() + " (" + what + ": " + sf_->strerror(file_) + ")");
  }
}

AudioSummary AudioWriter::Finish() {
  if (!open_) throw IllegalFunctionCall(Where() + " (the file is closed)");
  // The closing gap: the last fall, then silence to the end of the time.
  LaySilence(clock_.now() - laid_);
  WriteBlock();
  EndIfSignalled();
  open_ = false;
  if (mp3_ != nullptr) {
    try {
      mp3_->Finish();
    } catch (...) {
      io_.Discard();
      throw;
    }
  } else {
    CloseSndfile();
  }
  if (!io_.Flush()) throw ErrorStopFromErrno(io_.error(), Where());
  AudioSummary summary;
  summary.samples = clock_.now();
  summary.seconds = static_cast<double>(clock_.now()) / settings_.sample_rate;
  summary.bytes = io_.length();
  summary.rise_ms = edge_.samples * 1000.0 / settings_.sample_rate;
  summary.rise_shortened = edge_.shortened;
  summary.bitrate_kbps = mp3_ != nullptr ? mp3_plan_.bitrate_kbps : settings_.bitrate_kbps;
  summary.bitrate_raised = mp3_plan_.raised;
  return summary;
}

void AudioWriter::CloseSndfile() {
  SNDFILE* const file = file_;
  file_ = nullptr;
  const int closed = sf_->close(file);
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (closed != 0) {
    throw ErrorStop("Device I/O error", Where() + " (" + sf_->error_number(closed) + ")");
  }
}

}  // namespace morsemid
