#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/option_problem.h"

namespace morsemid {

/// --voice: the espeak-ng voice that says the words, unless another is named.
inline constexpr std::string_view kDefaultVoice = "en";

/// The words said aloud after they are keyed (--speak): by which espeak-ng
/// voice, and whether a word of letters is said as a word (the words of a
/// text or a word list) or spelt (code groups, callsigns).
struct SpeechRequest {
  std::string voice{kDefaultVoice};
  bool whole_words = false;
};

/// What espeak-ng is given to say for a keyed word, from its signs in
/// order: each sign on its own, so that letters and digits are spelt
/// ("R K R S S"), a prosign as its letters ("A R" for <AR>) and
/// punctuation by its name (espeak-ng names every punctuation mark it is
/// given). With `whole_words`, a word of letters only is said as the word.
std::string SpokenText(std::span<const std::string> signs, bool whole_words);

/// Why words cannot be spoken with `voice` here, or nothing: espeak-ng's
/// library or libsoxr cannot be loaded, or espeak-ng has no such voice.
std::optional<OptionProblem> SpeechProblem(const std::string& voice);

/// The words of a conversion said aloud: each distinct word synthesised
/// once, by espeak-ng on the one thread that converts (it is not
/// thread-safe), resampled with libsoxr from espeak-ng's rate to the
/// output's, without the silence espeak-ng puts before and after it, as
/// loud as a tone of `peak` (the Morse's): its RMS while it speaks at the
/// tone's, its peaks limited to -1 dBFS.
class SpokenWords {
 public:
  /// The request has passed its check: SpeechProblem found the libraries
  /// and the voice.
  SpokenWords(const std::string& voice, int sample_rate, double peak, bool whole_words);

  /// The program's words for `speech` at `sample_rate` and `peak`, made
  /// once: a lesson measured with its speech, then keyed, says each of its
  /// words once in all.
  static SpokenWords& For(const SpeechRequest& speech, int sample_rate, double peak);

  /// The word of `signs` said, at the output's sample rate.
  std::span<const std::int16_t> Clip(std::span<const std::string> signs);

  int sample_rate() const { return sample_rate_; }

 private:
  std::vector<std::int16_t> Synthesise(const std::string& text) const;

  std::string voice_;
  int sample_rate_;
  double peak_;
  bool whole_words_;
  std::map<std::string, std::vector<std::int16_t>> clips_;
};

}  // namespace morsemid
