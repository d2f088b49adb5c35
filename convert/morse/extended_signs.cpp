/*
 * Keeps the extended signs in one constant table and derives the usage's punctuation list from it,
 * so a new ASCII sign shows up in both.
 */
#include "convert/morse/extended_signs.h"

namespace morsemid {

std::span<const MorseCode> ExtendedSigns() {
  static constexpr MorseCode kSigns[] = {
      // The rest of the international code.
      {U':', "---..."},
      {U'(', "-.--."},
      {U')', "-.--.-"},
      {U'"', ".-..-."},
      {U'+', ".-.-."},
      {U'@', ".--.-."},
      {U'É', "..-.."},
      // Common signs outside it.
      {U'!', "-.-.--"},
      {U'&', ".-..."},
      {U';', "-.-.-."},
      {U'$', "...-..-"},
      {U'_', "..--.-"},
      // National letters; some share a code.
      {U'À', ".--.-"},
      {U'Å', ".--.-"},
      {U'Ä', ".-.-"},
      {U'Æ', ".-.-"},
      {U'Ç', "-.-.."},
      {U'È', ".-..-"},
      {U'Ð', "..--."},
      {U'Ñ', "--.--"},
      {U'Ö', "---."},
      {U'Ø', "---."},
      {U'Ü', "..--"},
      {U'ß', "...--.."},
      {U'Þ', ".--.."},
      {U'Ĝ', "--.-."},
      {U'Ĥ', "----"},
      {U'Ĵ', ".---."},
      {U'Ŝ', "...-."},
  };
  return kSigns;
}

std::string ExtendedPunctuationText() {
  std::string text;
  for (const MorseCode& sign : ExtendedSigns()) {
    // Code points from 0x80 up would not survive the cast to one char, so 'É' is skipped here; the
    // result starts with ": ( )".
    if (sign.character >= 0x80 || (sign.character >= U'A' && sign.character <= U'Z')) continue;
    // Set before every sign but the first, so the list has no blank at either end.
    if (!text.empty()) text += ' ';
    text += static_cast<char>(sign.character);
  }
  return text;
}

}  // namespace morsemid
