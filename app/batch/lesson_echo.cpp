#include "app/batch/lesson_echo.h"

namespace morsemid {

void LessonEcho::Keyed(std::string_view sign) {
  // The blank after a group is heard as its last sign has ended.
  if (sign == " ") {
    WriteGroup();
    return;
  }
  group_ += sign;
}

void LessonEcho::WriteGroup() {
  if (group_.empty()) return;
  if (!hidden_) {
    // The groups' signs are the lesson's own letters: nothing in them acts
    // on the terminal.
    out_ << (line_open_ ? " " : "") << group_ << std::flush;
    line_open_ = true;
  }
  group_.clear();
}

void LessonEcho::Finish(std::string_view key) {
  WriteGroup();
  if (line_open_) out_ << '\n';
  line_open_ = false;
  out_ << key << std::flush;
}

}  // namespace morsemid
