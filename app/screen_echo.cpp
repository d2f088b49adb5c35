#include "app/screen_echo.h"

#include "app/sign_echo.h"

namespace morsemid {

void ScreenEcho::TextRead() { screen_.LineEnd(); }

void ScreenEcho::Keyed(std::string_view sign) {
  // A sign beyond ASCII is shown as the PC's code page has it, or as its
  // base letter.
  screen_.PrintText(EchoedSign(sign));
}

void ScreenEcho::TextKeyed() {
  screen_.LineEnd();
  screen_.LineEnd();
}

void ScreenEcho::MidiFinished(std::uint32_t last_status_position) {
  screen_.PrintInteger(static_cast<long>(last_status_position), true);
}

}  // namespace morsemid
