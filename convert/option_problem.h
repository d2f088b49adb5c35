#pragma once

#include <string>

namespace morsemid {

/// What is wrong with a request, as the user is told it: the option at
/// fault ("--rate", "-o", "NAME") and the whole message, which names the
/// option, the value and the range it must lie in ("--rate 96000: FLAC
/// takes a sample rate of 8000 to 48000 Hz"). Every check of a request
/// answers with one of these or with nothing.
struct OptionProblem {
  std::string option;
  std::string message;

  bool operator==(const OptionProblem&) const = default;
};

}  // namespace morsemid
