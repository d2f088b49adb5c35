#include "app/screens/played_echo.h"

namespace morsemid {

void PlayedEcho::Keyed(std::string_view sign) {
  if (!shown_) return;
  // A sign is in the prepared text's letters (UTF-8, a prosign in its
  // brackets): nothing in it acts on the terminal.
  out_ << sign << std::flush;
  line_open_ = true;
}

PlayedEcho::~PlayedEcho() {
  // However the playing ends, the shell's prompt starts on a line of its
  // own.
  if (line_open_) out_ << '\n' << std::flush;
}

}  // namespace morsemid
