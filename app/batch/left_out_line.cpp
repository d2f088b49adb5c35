#include "app/batch/left_out_line.h"

#include "core/printable.h"

namespace morsemid {

std::string LeftOutLine(const LeftOutReport& left_out) {
  if (left_out.empty()) return "";
  return "morsemid: " + left_out.Message(LocaleIsUtf8()) + "\n";
}

}  // namespace morsemid
