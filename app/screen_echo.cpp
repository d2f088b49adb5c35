#include "app/screen_echo.h"

#include "console/code_page.h"

namespace morsemid {

void ScreenEcho::TextRead() { screen_.LineEnd(); }

void ScreenEcho::Keyed(std::string_view sign) {
  // A plain character is its own glyph; a sign beyond ASCII is shown as
  // the PC's code page has it.
  if (sign.size() == 1 && static_cast<unsigned char>(sign[0]) < 0x80) {
    screen_.PrintText(sign);
  } else {
    screen_.PrintText(Cp437FromUtf8(sign));
  }
}

void ScreenEcho::TextKeyed() {
  screen_.LineEnd();
  screen_.LineEnd();
}

void ScreenEcho::MidiFinished(std::uint32_t last_status_position) {
  screen_.PrintInteger(static_cast<long>(last_status_position), true);
}

}  // namespace morsemid
