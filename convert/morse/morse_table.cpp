/*
 * Holds the standard code as one table and answers lookups by character. MorseTable hands out the
 * rows themselves, and MorseElementsFor builds an ASCII index from them on its first call, then
 * reads that instead of scanning.
 */
#include "convert/morse/morse_table.h"

#include <array>

namespace morsemid {

std::span<const MorseCode> MorseTable() {
  // Static storage keeps the rows alive after the return, so the span and the views in it can be
  // held for the whole run.
  static constexpr std::array kTable = {
      MorseCode{'A', ".-"},     MorseCode{'B', "-..."},    MorseCode{'C', "-.-."},
      MorseCode{'D', "-.."},    MorseCode{'E', "."},       MorseCode{'F', "..-."},
      MorseCode{'G', "--."},    MorseCode{'H', "...."},    MorseCode{'I', ".."},
      MorseCode{'J', ".---"},   MorseCode{'K', "-.-"},     MorseCode{'L', ".-.."},
      MorseCode{'M', "--"},     MorseCode{'N', "-."},      MorseCode{'O', "---"},
      MorseCode{'P', ".--."},   MorseCode{'Q', "--.-"},    MorseCode{'R', ".-."},
      MorseCode{'S', "..."},    MorseCode{'T', "-"},       MorseCode{'U', "..-"},
      MorseCode{'V', "...-"},   MorseCode{'W', ".--"},     MorseCode{'X', "-..-"},
      MorseCode{'Y', "-.--"},   MorseCode{'Z', "--.."},    MorseCode{'0', "-----"},
      MorseCode{'1', ".----"},  MorseCode{'2', "..---"},   MorseCode{'3', "...--"},
      MorseCode{'4', "....-"},  MorseCode{'5', "....."},   MorseCode{'6', "-...."},
      MorseCode{'7', "--..."},  MorseCode{'8', "---.."},   MorseCode{'9', "----."},
      MorseCode{'.', ".-.-.-"}, MorseCode{',', "--..--"},  MorseCode{'?', "..--.."},
      MorseCode{'=', "-...-"},  MorseCode{'-', "-....-"},  MorseCode{'\'', ".----."},
      MorseCode{'/', "-..-."},
  };
  return kTable;
}

std::string_view MorseElementsFor(char32_t character) {
  // The characters of plain text are looked up in an index of the table
  // made once: a long text asks for every one of its characters.
  static const auto kAsciiIndex = [] {
    std::array<std::string_view, 128> index{};
    for (const MorseCode& code : MorseTable()) {
      // The test keeps a row past ASCII from writing outside the index; slots without a row stay
      // empty views, so 'a' finds nothing while 'A' gives ".-".
      if (code.character < index.size()) index[code.character] = code.elements;
    }
    return index;
  }();
  if (character < kAsciiIndex.size()) return kAsciiIndex[character];
  // Reached for code points from 128 up, which the index cannot hold; a row added there would be
  // found here.
  for (const MorseCode& code : MorseTable()) {
    if (code.character == character) return code.elements;
  }
  return {};
}

}  // namespace morsemid
