#include "app/screen_echo.h"

#include "app/sign_echo.h"

namespace morsemid {

namespace {

// The screen is shown at most this often while the echo advances; the
// clock is read only every few signs, so a short text pays nothing for it.
constexpr std::chrono::milliseconds kShowEvery{100};
constexpr unsigned kSignsBetweenLooks = 16;

}  // namespace

ScreenEcho::ScreenEcho(Screen& screen, std::function<void()> show, Clock clock)
    : screen_(screen), show_(std::move(show)), clock_(std::move(clock)) {
  if (show_) last_shown_ = clock_();
}

void ScreenEcho::ShowNowAndThen() {
  const auto now = clock_();
  if (now - last_shown_ < kShowEvery) return;
  last_shown_ = now;
  show_();
}

void ScreenEcho::TextRead() { screen_.LineEnd(); }

void ScreenEcho::Keyed(std::string_view sign) {
  // A sign beyond ASCII is shown as the PC's code page has it, or as its
  // base letter.
  screen_.PrintText(EchoedSign(sign));
  if (show_ && ++signs_ % kSignsBetweenLooks == 0) ShowNowAndThen();
}

void ScreenEcho::Progress(std::uint64_t, std::uint64_t) {
  if (show_) ShowNowAndThen();
}

void ScreenEcho::TextKeyed() {
  screen_.LineEnd();
  screen_.LineEnd();
}

void ScreenEcho::ShowLastStatusPosition(std::uint32_t last_status_position) {
  screen_.PrintInteger(static_cast<long>(last_status_position), true);
}

}  // namespace morsemid
