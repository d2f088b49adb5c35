/*
 * Translates a timeline's letters one by one into stretches, in order; an empty notation gives an
 * empty timeline.
 */
#include "support/timeline_notation.h"

#include <gtest/gtest.h>

namespace morsemid::testing {

std::vector<Stretch> Timeline(std::string_view notation) {
  std::vector<Stretch> stretches;
  for (const char letter : notation) {
    switch (letter) {
      case '.':
        stretches.push_back(Stretch::kDot);
        break;
      case '-':
        stretches.push_back(Stretch::kDash);
        break;
      case 'e':
        stretches.push_back(Stretch::kElementGap);
        break;
      case 'l':
        stretches.push_back(Stretch::kLetterGap);
        break;
      case 'w':
        stretches.push_back(Stretch::kWordGap);
        break;
      default:
        // A bad letter fails the test but adds nothing, so the result comes out one stretch short.
        ADD_FAILURE() << "no stretch is written '" << letter << "'";
    }
  }
  return stretches;
}

}  // namespace morsemid::testing
