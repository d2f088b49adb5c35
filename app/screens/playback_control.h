#pragma once

#include <chrono>
#include <string>

#include "console/console.h"
#include "convert/conversion_listener.h"

namespace morsemid {

/// The keys of the conversion screen while the text plays (--play), and
/// the line at its foot that shows the speed, the time heard and the
/// whole text's time, and the keys. Space pauses (nothing more is
/// written, and the sound runs dry: the key wait blocks, so a pause costs
/// no processor time) and resumes; R plays the text again from its start;
/// Left goes back to the start of the word before the one heard; Esc stops
/// and ends as on every screen (status 0), Ctrl+C with 130. Other keys are
/// ignored.
class PlaybackControl {
 public:
  /// `speed`: the speed as the line shows it ("20 WPM").
  PlaybackControl(Console& console, std::string speed);

  /// What the listener answers the player (ConversionListener::Playing).
  PlayRequest Playing(double heard_seconds, double total_seconds);

 private:
  PlayRequest Answer(const Key& key, double heard_seconds, double total_seconds);
  PlayRequest Paused(double heard_seconds, double total_seconds);
  [[noreturn]] void End();
  PlayRequest Again(PlayRequest request);
  void ShowLine(double heard_seconds, double total_seconds, bool paused);

  Console& console_;
  std::string speed_;
  std::chrono::steady_clock::time_point last_shown_;
};

/// The time on the playing line: minutes and seconds, "1:05".
std::string PlayingClockText(double seconds);

}  // namespace morsemid
