// A program built from the conversion's library alone: what the linker
// hands it is exactly what morsemid_convert (and what it builds on) asks
// for, so the layering test can read the libraries it needs.

#include <cstdio>

#include "convert/morse/morse_table.h"

int main(int argc, char** argv) {
  const char32_t character = argc > 1 ? static_cast<unsigned char>(argv[1][0]) : U'E';
  std::printf("%.*s\n", static_cast<int>(morsemid::MorseElementsFor(character).size()),
              morsemid::MorseElementsFor(character).data());
  return 0;
}
