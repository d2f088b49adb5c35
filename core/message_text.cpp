/*
 * Formats figures and ranges as plain strings for messages.
 */
#include "core/message_text.h"

namespace morsemid {

std::string NumberText(double value) {
  std::string text = std::to_string(value);
  // to_string writes six decimals, so 48000.000000 is cut back only to "48000." and keeps its own
  // zeros.
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string RangeText(std::string_view lowest, std::string_view highest) {
  std::string text(lowest);
  text += " to ";
  text += highest;
  return text;
}

}  // namespace morsemid
