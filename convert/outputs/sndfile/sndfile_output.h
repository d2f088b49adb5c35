#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "convert/outputs/sndfile/audio_writer.h"
#include "convert/outputs/output_handler.h"

namespace morsemid {

/// What an audio output tells the shared writer: its name in messages,
/// libsndfile's format code, and the codec's own encoder where libsndfile
/// does not encode it.
struct SndfileCodec {
  std::string_view description;
  /// libsndfile's major format and subtype (SF_FORMAT_*).
  int sndfile_format = 0;
  EncoderFactory make_encoder = nullptr;
};

/// The audio writer's settings for `codec` from an output's settings.
AudioSettings SndfileAudioSettings(const SndfileCodec& codec,
                                   const OutputSettings& settings);

/// Why the installed libsndfile cannot write `codec` at `rate` Hz (mono,
/// 16-bit where the format has a sample size), or nothing when it can.
/// Asks libsndfile itself (sf_format_check), so that a library built
/// without LAME or Opus says so at the start instead of after the text.
std::optional<OptionProblem> SndfileCannotWrite(const SndfileCodec& codec, int rate);

/// The audio writer for `codec`, writing through the target's descriptor.
std::unique_ptr<OutputWriter> MakeSndfileWriter(const SndfileCodec& codec,
                                                const WriterInputs& inputs);

}  // namespace morsemid
