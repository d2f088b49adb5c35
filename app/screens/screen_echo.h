#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/screen.h"
#include "convert/conversion_listener.h"

namespace morsemid {

/// The conversion as the screen shows it: a line end once the text is
/// read, each sign echoed once it is written, two line ends when the text
/// is keyed, and, when the result has one, the MIDI file's last event
/// position on a line of its own.
/// With `show`, the screen is shown as the echo advances, at most ten times
/// a second: a conversion that takes a while (a long text, an MP3) shows
/// how far it has come instead of a screen that stands still.
///
/// With `LookAtKeysWith`, the keyboard is looked at as the conversion goes
/// (at most every 20 ms, once more when the text is keyed, and so always
/// before the file is complete),
/// so that a key that stops it (Ctrl+C, Esc) acts at once, not after the
/// file has been written.
class ScreenEcho : public ConversionListener {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit ScreenEcho(Screen& screen, std::function<void()> show = {},
                      Clock clock = &std::chrono::steady_clock::now);

  /// `look` is called as the conversion goes; it may end it by throwing.
  void LookAtKeysWith(std::function<void()> look) { look_ = std::move(look); }
  /// `playing` answers an output that plays (--play) as it goes, in place
  /// of `look`.
  void WhilePlayingWith(std::function<PlayRequest(double, double)> playing) {
    playing_ = std::move(playing);
  }

  void TextRead() override;
  void Keyed(std::string_view sign) override;
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override;
  void TextKeyed() override;
  PlayRequest Playing(double heard_seconds, double total_seconds) override;

  /// A MIDI file's last event position, on a line of its own after the
  /// echo (the conversion's result has it).
  void ShowLastStatusPosition(std::uint32_t last_status_position);

 private:
  void NowAndThen();

  Screen& screen_;
  std::function<void()> show_;
  Clock clock_;
  std::function<void()> look_;
  std::function<PlayRequest(double, double)> playing_;
  std::chrono::steady_clock::time_point last_shown_;
  std::optional<std::chrono::steady_clock::time_point> last_looked_;
  unsigned signs_ = 0;
};

}  // namespace morsemid
