/*
 * Passes each echo to the listener first, then tells blanks from signs.
 */
#include "convert/word_track.h"

namespace morsemid {

void WordTrack::Keyed(std::string_view sign) {
  listener_.Keyed(sign);
  if (sign == " ") {
    WordEnded();
  } else {
    SignKeyed(sign);
  }
}

}  // namespace morsemid
