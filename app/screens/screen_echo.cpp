#include "app/screens/screen_echo.h"

#include "app/screens/sign_echo.h"

namespace morsemid {

namespace {

// The screen is shown at most this often while the echo advances, and the
// keyboard looked at; the clock is read only every few signs, so a short
// text pays next to nothing for it. A sign of audio at the lowest speed
// takes a while to encode, so the clock is read often enough for a key to
// act within a sign or two.
constexpr std::chrono::milliseconds kShowEvery{100};
constexpr std::chrono::milliseconds kLookEvery{20};
constexpr unsigned kSignsBetweenLooks = 4;

}  // namespace

ScreenEcho::ScreenEcho(Screen& screen, std::function<void()> show, Clock clock)
    : screen_(screen), show_(std::move(show)), clock_(std::move(clock)) {
  if (show_) last_shown_ = clock_();
}

void ScreenEcho::NowAndThen() {
  const auto now = clock_();
  if (show_ && now - last_shown_ >= kShowEvery) {
    last_shown_ = now;
    show_();
  }
  // The first look comes at once: a short text is keyed before any time
  // has passed, and its file must not be committed past a key that stops
  // it.
  if (look_ && (!last_looked_ || now - *last_looked_ >= kLookEvery)) {
    last_looked_ = now;
    look_();
  }
}

void ScreenEcho::TextRead() { screen_.LineEnd(); }

void ScreenEcho::Keyed(std::string_view sign) {
  // A sign beyond ASCII is shown as the PC's code page has it, or as its
  // base letter.
  screen_.PrintText(EchoedSign(sign));
  if ((show_ || look_) && ++signs_ % kSignsBetweenLooks == 0) NowAndThen();
}

void ScreenEcho::Progress(std::uint64_t, std::uint64_t) {
  if (show_ || look_) NowAndThen();
}

void ScreenEcho::TextKeyed() {
  screen_.LineEnd();
  screen_.LineEnd();
  // A last look, just before the file is finished and takes its name.
  if (look_) {
    last_looked_ = clock_();
    look_();
  }
}

PlayRequest ScreenEcho::Playing(double heard_seconds, double total_seconds) {
  return playing_ ? playing_(heard_seconds, total_seconds) : PlayRequest::kGoOn;
}

void ScreenEcho::ShowLastStatusPosition(std::uint32_t last_status_position) {
  screen_.PrintInteger(static_cast<long>(last_status_position), true);
}

}  // namespace morsemid
