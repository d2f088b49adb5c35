#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/sound/sample_source.h"

namespace morsemid {

/// An audio file read through libsndfile (WAV, FLAC, Ogg Vorbis, Ogg Opus,
/// MP3, and what else it reads), its channels mixed to one; or, named
/// "-", the standard input (a WAV file, which libsndfile reads from a
/// pipe). A file that cannot be opened or read is an ErrorStop that says
/// why, "while reading NAME".
class SoundFileSource : public SampleSource {
 public:
  explicit SoundFileSource(const std::string& name);
  ~SoundFileSource() override;
  SoundFileSource(const SoundFileSource&) = delete;
  SoundFileSource& operator=(const SoundFileSource&) = delete;

  int rate() const override { return rate_; }
  std::size_t Read(std::span<float> samples) override;

 private:
  struct Handle;
  std::string where_;
  std::unique_ptr<Handle> handle_;
  int rate_ = 0;
  int channels_ = 1;
  std::vector<float> frames_;
};

}  // namespace morsemid
