/*
 * Joins a codec's description to the shared audio writer. One function merges codec and output
 * settings, one asks the installed libsndfile whether it takes the format, and one builds the
 * writer from the merged settings and the target.
 */
#include "convert/outputs/sndfile/sndfile_output.h"

#include <sndfile.h>

#include "convert/outputs/encoding/audio_output.h"
#include "convert/outputs/sndfile/sndfile_library.h"

namespace morsemid {


// The format and the encoder factory come from the codec, the rest from the output's settings. A
// null factory makes AudioWriter encode through libsndfile.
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
  audio.comment = settings.comment;
  audio.set = settings.set;
  audio.jobs = settings.jobs;
  audio.stages = settings.stages;
  return audio;
}

// Both failures come back as a problem with --format: the library does not load, or it refuses
// this format at this rate. Only a lack of memory while loading throws.
std::optional<OptionProblem> SndfileCannotWrite(const SndfileCodec& codec, int rate) {
  std::string why;
  const SndfileLibrary* sndfile = Sndfile(&why);
  if (sndfile == nullptr) {
    return OptionProblem{"--format", std::string(codec.description) +
                                         " files are written by libsndfile, which cannot be " +
                                         "loaded (" + why + "); install it (Debian: libsndfile1)"};
  }
  // One channel, matching what AudioWriter opens, so the answer holds for the real file.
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
  const OutputTarget& target = inputs.target;
  // The sink is passed on only for a target that must be written in order; with nullptr the bytes
  // go through the descriptor, where seeking back to patch a header works.
  return std::make_unique<AudioOutput<AudioWriter>>(settings.sample_rate, inputs.timing, settings,
                                                    target.fd, target.shown_name,
                                                    target.in_order ? target.sink : nullptr);
}

}  // namespace morsemid
