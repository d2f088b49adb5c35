#include "convert/outputs/sndfile/audio_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "core/error_stop.h"
#include "core/interrupt.h"
#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {
namespace {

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

AudioWriter::AudioWriter(const Timing& timing, const AudioSettings& settings, int fd,
                         std::string shown_name, ByteSink* stream)
    : settings_(settings),
      shown_name_(std::move(shown_name)),
      renderer_(timing, settings.tone_hz, settings.sample_rate, settings.rise_ms,
                [this](std::span<const std::int16_t> block) { WriteBlock(block); },
                kBlockSamples, settings.stages),
      io_(fd, stream),
      sink_(io_, shown_name_) {
  if (settings.make_encoder != nullptr) {
    // The codecs that encode pieces at once cut the recording in its
    // silences, and a stage may leave none (the band's noise): through
    // stages the file is encoded on this thread.
    const int jobs = settings.stages.empty() ? JobsFor(settings.jobs) : 1;
    try {
      encoder_ = settings.make_encoder(
          {timing, renderer_, settings_, sink_, Where(), stream != nullptr, jobs});
    } catch (...) {
      io_.Discard();
      throw;
    }
  } else {
    OpenSndfile();
  }
  open_ = true;
}

void AudioWriter::OpenSndfile() {
  sf_ = &LoadedSndfile(shown_name_);
  const AudioSettings& settings = settings_;
  SF_INFO info{};
  info.samplerate = settings.sample_rate;
  info.channels = 1;
  info.format = settings.sndfile_format;
  errno = 0;
  file_ = sf_->open_virtual(SoundFileIo::Callbacks(), SFM_WRITE, &info, &io_);
  if (file_ == nullptr) {
    // Saved at once, because the calls below may change errno. The causes are then tried from the
    // most exact to the vaguest: the stream's own exception, the errno recorded by io_, a lack of
    // memory, and last libsndfile's text.
    const int error = errno;
    io_.RethrowFailure();
    if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), "while creating " + shown_name_);
    const std::string why = sf_->strerror(nullptr);
    if (LackOfMemory(error, why)) throw ErrorStop(kOutOfMemory, "while creating " + shown_name_);
    throw IllegalFunctionCall("while creating " + shown_name_ + " (libsndfile: " + why + ")");
  }
  try {
    Configure();
  } catch (...) {
    // Discard comes before close, since closing makes libsndfile write once more, to complete the
    // header.
    io_.Discard();
    sf_->close(file_);
    file_ = nullptr;
    throw;
  }
}

void AudioWriter::IoSink::Check() const {
  io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), "while writing " + shown_name_);
}

void AudioWriter::IoSink::Append(std::span<const unsigned char> bytes) {
  // Checked before as well as after, so that an earlier failure is reported instead of being
  // followed by more output.
  Check();
  io_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  Check();
}

void AudioWriter::IoSink::WriteAt(std::int64_t offset, std::span<const unsigned char> bytes) {
  Check();
  // The position is put back after the patch, so that the next Append continues where the last one
  // ended and does not overwrite what follows the patched bytes.
  const std::int64_t end = io_.Tell();
  io_.Seek(offset, SEEK_SET);
  io_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  io_.Seek(end, SEEK_SET);
  Check();
}

void AudioWriter::Configure() {
  errno = 0;
  const AudioSettings& settings = settings_;
  const int major = settings.sndfile_format & SF_FORMAT_TYPEMASK;
  if (major == SF_FORMAT_RF64) {
    // Written as RF64, so that a recording past 4 GiB stays one valid
    // file; a smaller one is turned back into a plain RIFF WAV file when
    // it is closed.
    Check(sf_->command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE) == SF_TRUE,
          "RF64 downgrade");
  }
  if (!settings.title.empty()) {
    Check(sf_->set_string(file_, SF_STR_TITLE, settings.title.c_str()) == 0, "title");
  }
  if (!settings.comment.empty()) {
    Check(sf_->set_string(file_, SF_STR_COMMENT, settings.comment.c_str()) == 0, "comment");
  }
  if (!settings.set.album.empty()) {
    Check(sf_->set_string(file_, SF_STR_ALBUM, settings.set.album.c_str()) == 0, "album");
  }
  if (!settings.set.artist.empty()) {
    Check(sf_->set_string(file_, SF_STR_ARTIST, settings.set.artist.c_str()) == 0, "artist");
  }
  // libsndfile has no field for the total.
  if (settings.set.track > 0) {
    Check(sf_->set_string(file_, SF_STR_TRACKNUMBER, std::to_string(settings.set.track).c_str()) == 0,
          "track number");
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
  renderer_.Write(stretches);
}

void AudioWriter::Speak(std::span<const std::int16_t> samples, int) {
  if (!open_) throw IllegalFunctionCall(Where() + " (the file is closed)");
  EndIfSignalled();
  renderer_.Speak(samples);
}

void AudioWriter::WriteBlock(std::span<const std::int16_t> block) {
  if (encoder_ != nullptr) {
    encoder_->Encode(block);
    return;
  }
  const auto count = static_cast<sf_count_t>(block.size());
  errno = 0;
  const sf_count_t written = sf_->write_short(file_, block.data(), count);
  Check(written == count, "samples");
}

// Call it straight after the libsndfile call, while errno still belongs to that call. A failure
// recorded by io_ is thrown even if `succeeded` is true, and takes precedence: when a full disk
// causes a short sample count, the stop carries ENOSPC and not libsndfile's wording.
void AudioWriter::Check(bool succeeded, const char* what) {
  const int error = errno;
  io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (!succeeded) {
    const std::string why = sf_->strerror(file_);
    if (LackOfMemory(error, why)) throw ErrorStop(kOutOfMemory, Where());
    throw ErrorStop("Device I/O error", Where() + " (" + what + ": " + why + ")");
  }
}

AudioSummary AudioWriter::Finish() {
  if (!open_) throw IllegalFunctionCall(Where() + " (the file is closed)");
  // May still deliver a last block through WriteBlock, so the encoder has to be open here.
  renderer_.Finish();
  EndIfSignalled();
  // Cleared before closing, so that if the closing throws, the destructor does not close a second
  // time.
  open_ = false;
  if (encoder_ != nullptr) {
    try {
      encoder_->Finish();
    } catch (...) {
      io_.Discard();
      throw;
    }
  } else {
    CloseSndfile();
  }
  // Only now, because closing the encoder can add bytes that io_ still holds in its buffer.
  if (!io_.Flush()) io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  AudioSummary summary;
  summary.samples = renderer_.samples();
  summary.seconds = static_cast<double>(renderer_.samples()) / settings_.sample_rate;
  summary.bytes = io_.length();
  // From samples to milliseconds: an edge of 441 samples at 44100 Hz is 10 ms. It is the edge the
  // renderer used, which can be shorter than the one asked for.
  summary.rise_ms = renderer_.edge().samples * 1000.0 / settings_.sample_rate;
  summary.rise_shortened = renderer_.edge().shortened;
  summary.bitrate_kbps = settings_.bitrate_kbps;
  if (encoder_ != nullptr) encoder_->Describe(summary);
  return summary;
}

void AudioWriter::CloseSndfile() {
  SNDFILE* const file = file_;
  // The handle is gone after sf_close whatever it returns, so the member is cleared first. For the
  // same reason the messages below come from the returned code, not from the handle.
  file_ = nullptr;
  errno = 0;
  const int closed = sf_->close(file);
  const int error = errno;
  io_.RethrowFailure();
  if (io_.error() != 0) throw ErrorStopFromErrno(io_.error(), Where());
  if (closed != 0 && LackOfMemory(error, sf_->error_number(closed))) {
    throw ErrorStop(kOutOfMemory, Where());
  }
  if (closed != 0) {
    throw ErrorStop("Device I/O error", Where() + " (" + sf_->error_number(closed) + ")");
  }
}

}  // namespace morsemid
