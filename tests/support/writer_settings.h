#pragma once

#include <string_view>

#include "convert/outputs/sndfile/audio_writer.h"

namespace morsemid::testing {

/// The audio writer's settings as the format's handler makes them ("wav",
/// "flac", "ogg", "opus", "mp3"), at `rate`, with every other setting its
/// default: the encoder the handler picks (libmp3lame for MP3) included.
AudioSettings WriterSettingsFor(std::string_view format, int rate = 16000);

}  // namespace morsemid::testing
