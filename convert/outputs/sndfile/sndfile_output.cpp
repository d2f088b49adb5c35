#include "convert/outputs/sndfile/sndfile_output.h"

#include <sndfile.h>

#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {
namespace {

// The audio writer as an output: its playing time is its sample clock's.
class SndfileOutput : public OutputWriter {
 public:
  SndfileOutput(const Timing& timing, const AudioSettings& settings, const OutputTarget& target)
      : writer_(timing, settings, target.fd, target.shown_name,
                target.in_order ? target.sink : nullptr),
        rate_(settings.sample_rate) {}

  void Write(std::span<const Stretch> stretches) override { writer_.Write(stretches); }
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override {
    writer_.Speak(samples, sample_rate);
  }
  double seconds() const override { return static_cast<double>(writer_.samples()) / rate_; }
  OutputFigures Finish() override {
    OutputFigures figures;
    figures.audio = writer_.Finish();
    figures.bytes = static_cast<std::uint64_t>(figures.audio->bytes);
    return figures;
  }

 private:
  AudioWriter writer_;
  int rate_;
};

}  // namespace

AudioSettings SndfileAudioSettings(const SndfileCodec& codec,
                                   const OutputSettings& settings) {
  AudioSettings audio;
  audio.sndfile_format = codec.sndfile_format;
  audio.make_encoder = codec.make_encoder;
  audio.tone_hz = settings.tone_hz;
  audio.sample_rate = settings.sample_rate;
  audio.rise_ms = settings.rise_ms;
  audio.bitrate_kbps = settings.bitrate_kbps;
  audio.title = settings.title;
  audio.jobs = settings.jobs;
  return audio;
}

std::optional<OptionProblem> SndfileCannotWrite(const SndfileCodec& codec, int rate) {
  std::string why;
  const SndfileLibrary* sndfile = Sndfile(&why);
  if (sndfile == nullptr) {
    return OptionProblem{"--format", std::string(codec.description) +
                                         " files are written by libsndfile, which cannot be " +
                                         "loaded (" + why + "); install it (Debian: libsndfile1)"};
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = codec.sndfile_format;
  if (sndfile->format_check(&info)) return std::nullopt;
  return OptionProblem{"--format", "the installed libsndfile (" +
                                       std::string(sndfile->version_string()) +
                                       ") cannot write " + std::string(codec.description) +
                                       " files"};
}

std::unique_ptr<OutputWriter> MakeSndfileWriter(const SndfileCodec& codec,
                                                const WriterInputs& inputs) {
  const AudioSettings settings = SndfileAudioSettings(codec, inputs.settings);
  return std::make_unique<SndfileOutput>(inputs.timing, settings, inputs.target);
}

}  // namespace morsemid
