#pragma once

#include <string>
#include <string_view>

namespace morsemid {

/// --repeat: how often each word or group may be keyed.
inline constexpr int kFewestRepeats = 1;
inline constexpr int kMostRepeats = 5;

/// The prepared text with each word keyed `times` times in a row, blanks
/// between (--repeat): "CQ DE" twice is "CQ CQ DE DE". It is given the text
/// piece by piece as it is prepared, and a word cut between two pieces is
/// held back until it is whole. A run of blanks stays as it is; the last
/// word is given out at the end.
class RepeatedWords {
 public:
  explicit RepeatedWords(int times) : times_(times) {}

  /// What to key of `piece`: its words that are complete, each repeated.
  /// Valid until the next call.
  std::string_view Next(std::string_view piece);
  /// The last word, repeated, once the text has ended.
  std::string_view Rest();

 private:
  void AddWord();

  int times_;
  std::string word_;
  std::string out_;
};

}  // namespace morsemid
