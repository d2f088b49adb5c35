#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morsemid {

/// How one place of the text and the copy compare: a sign of the text
/// copied right, copied as another sign, missed, or a sign of the copy
/// that the text does not have.
enum class CopyMark { kRight, kConfused, kMissed, kExtra };

/// One place of an aligned word: the text's sign and the copy's (either
/// empty where the other has a sign alone), UTF-8, a prosign in its
/// brackets ("<AR>").
struct AlignedSign {
  std::string sent;
  std::string copied;
  CopyMark mark = CopyMark::kRight;
  bool operator==(const AlignedSign&) const = default;
};

/// A word of the text beside the copy's word it was matched with: a word
/// missed in the copy has no copied signs, a word copied that the text
/// does not have no sent ones.
struct AlignedWord {
  std::vector<AlignedSign> signs;
};

/// How often a sign of the text went wrong: missed, or copied as another.
struct SignErrors {
  std::string sign;
  int missed = 0;
  int confused = 0;
  int total() const { return missed + confused; }
  bool operator==(const SignErrors&) const = default;
};

/// The copy compared with the text.
struct CopyScore {
  std::vector<AlignedWord> words;
  /// The signs of the text (blanks not counted) and how many of them were
  /// copied right.
  int signs_in_text = 0;
  int signs_right = 0;
  /// The signs of the text that went wrong, the most often first (then in
  /// the order of the text's first error).
  std::vector<SignErrors> errors;

  /// The accuracy: signs right out of the signs of the text, in whole per
  /// cent rounded down; a text without signs is 100.
  int percent() const;
  /// Whether at least `percent` of the text's signs were copied right.
  bool AtLeast(int percent_wanted) const;
};

/// The signs of a word: UTF-8 characters, a prosign in brackets one sign.
std::vector<std::string> SignsOf(std::string_view word);

/// Compares the copy with the text, both split into words at blanks.
/// Words are aligned by the edit distance of their signs (a word for
/// another costs the signs that differ, a word missed or added its
/// length), so that a missed sign or word does not shift the rest; the
/// signs of each pair of words are aligned the same way.
CopyScore ScoreCopy(std::string_view text, std::string_view copy);

}  // namespace morsemid
