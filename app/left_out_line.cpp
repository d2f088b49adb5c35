/*
 * Makes the report of left-out characters one line of text, worded to suit the locale's character
 * set.
 */
#include "app/left_out_line.h"

#include <langinfo.h>

#include <string_view>

namespace morsemid {

std::string LeftOutLine(const LeftOutReport& left_out) {
  if (left_out.empty()) return "";
  const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  return "morsemid: " + left_out.Message(utf8) + "\n";
}

}  // namespace morsemid
