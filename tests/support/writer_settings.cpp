/*
 * Builds audio settings for a test through the output handler: it pairs the format name with a
 * codec, takes the handler's default settings, changes the rate and the title, and has
 * SndfileAudioSettings turn them into AudioSettings.
 */
#include "support/writer_settings.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "convert/outputs/audio/flac_output.h"
#include "convert/outputs/audio/mp3_output.h"
#include "convert/outputs/audio/opus_output.h"
#include "convert/outputs/audio/vorbis_output.h"
#include "convert/outputs/audio/wav_output.h"
#include "convert/outputs/output_table.h"
#include "convert/outputs/sndfile/sndfile_output.h"

namespace morsemid::testing {


AudioSettings WriterSettingsFor(std::string_view format, int rate) {
  for (const auto& [name, codec] :
       {std::pair{"wav", &WavCodec()}, std::pair{"flac", &FlacCodec()},
        std::pair{"ogg", &VorbisCodec()}, std::pair{"opus", &OpusCodec()},
        std::pair{"mp3", &Mp3Codec()}}) {
    if (name != format) continue;
    // Reached only with one of the five names above; another name falls through to the exception.
    const OutputHandler& handler = *HandlerNamed(format);
    OutputSettings settings = DefaultSettings(handler);
    settings.sample_rate = rate;
    settings.title = "PARIS.TXT at 20 WPM";
    return SndfileAudioSettings(*codec, settings);
  }
  throw std::invalid_argument("no such codec: " + std::string(format));
}

}  // namespace morsemid::testing
