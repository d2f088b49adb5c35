#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/decode/elements/element_decoder.h"

namespace morsemid {

class SampleSource;

/// What a recording was heard to say.
struct HeardMorse {
  std::string text;      // the text, a blank between words
  std::string elements;  // its dots and dashes, as --print writes them
  std::optional<double> pitch_hz;
  std::vector<JudgedStretch> judged;
  std::vector<ReceivedSign> signs;
};

/// Decodes `source` to its end: the pitch found (near `tone_hz` when it
/// is given), the key heard, the signs read. `shown` (when given) gets the
/// text piece by piece as it is read.
HeardMorse DecodeSound(SampleSource& source, std::optional<double> tone_hz,
                       std::function<void(std::string_view)> shown = {});

}  // namespace morsemid
