/*
 * Reads audio through libsndfile and hands it out as mono floats. The constructor opens the input
 * and settles the rate and channel count, which Read then uses to average each frame into one
 * sample.
 */
#include "convert/decode/input/sound_file_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "convert/outputs/sndfile/sndfile_library.h"
#include "core/error_stop.h"

namespace morsemid {

// Closes the file through the library that opened it, so `library` must be set before `file`. As a
// finished member it is destroyed even when the constructor throws later, for instance over the
// sample rate.
struct SoundFileSource::Handle {
  const SndfileLibrary* library = nullptr;
  SNDFILE* file = nullptr;
  ~Handle() {
    if (file != nullptr) library->close(file);
  }
};

SoundFileSource::SoundFileSource(const std::string& name)
    : where_("while reading " + (name == "-" ? std::string("the standard input") : name)),
      handle_(std::make_unique<Handle>()) {
  std::string why;
  handle_->library = Sndfile(&why);
  if (handle_->library == nullptr) throw ErrorStop("Audio files need libsndfile: " + why, where_);
  SF_INFO info{};
  if (name == "-") {
    // The final 0 tells libsndfile to leave the standard input's descriptor open on closing.
    handle_->file = handle_->library->open_fd(STDIN_FILENO, SFM_READ, &info, 0);
  } else {
    // A name that is no file libsndfile can open says so with the system's
    // own reason where there is one.
    if (access(name.c_str(), R_OK) != 0) throw ErrorStopFromErrno(errno, where_);
    handle_->file = handle_->library->open(name.c_str(), SFM_READ, &info);
  }
  if (handle_->file == nullptr) {
    throw ErrorStop(std::string("Not an audio file libsndfile reads (") +
                        handle_->library->strerror(nullptr) + ")",
                    where_);
  }
  rate_ = info.samplerate;
  channels_ = std::max(1, info.channels);
  if (rate_ <= 0) throw ErrorStop("The audio has no sample rate", where_);
}

// Defaulted here because unique_ptr needs the complete Handle to delete it.
SoundFileSource::~SoundFileSource() = default;

std::size_t SoundFileSource::Read(std::span<float> samples) {
  const std::size_t wanted = samples.size();
  if (wanted == 0) return 0;
  // One sample out takes a whole frame in: 480 samples of stereo need 960 floats.
  frames_.resize(wanted * static_cast<std::size_t>(channels_));
  const sf_count_t got = handle_->library->readf_float(handle_->file, frames_.data(), static_cast<sf_count_t>(wanted));
  // Zero frames without an error is the end of the audio, returned as 0.
  if (got < 0 || (got == 0 && handle_->library->error(handle_->file) != SF_ERR_NO_ERROR)) {
    throw ErrorStop(handle_->library->strerror(handle_->file), where_);
  }
  const auto frames = static_cast<std::size_t>(got);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels_; ++c) sum += frames_[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
    samples[i] = sum / static_cast<float>(channels_);
  }
  return frames;
}

}  // namespace morsemid
