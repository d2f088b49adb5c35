#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "convert/lessons/code_groups.h"
#include "convert/morse/alphabet.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/play/sign_player.h"
#include "convert/outputs/play/sound_stream.h"

namespace morsemid {

/// What a drill is made of besides the console.
struct DrillSetup {
  /// The signs drawn from, with their weights, and the seed of the draw.
  SignPool pool;
  std::uint64_t seed = 0;
  Alphabet alphabet = Alphabet::kStandard;
  /// Its speed: where it starts (the slowest) and the fastest.
  int start_wpm = 20;
  int fastest_wpm = 30;
  /// Its length: so many signs, or else so many minutes.
  std::optional<int> count;
  double minutes = 0;
  /// The sound: the tone and the band's stages, the stream it goes to
  /// (opened once, before the first sign), and the clock its answers are
  /// timed by.
  AudioSettings audio;
  std::function<std::unique_ptr<SoundSink>()> open_sink;
  std::function<SignPlayer::Clock::time_point()> now = SignPlayer::Clock::now;
  /// A sign said aloud at the audio's rate (--speak), or null.
  std::function<std::vector<std::int16_t>(const std::string& sign)> say;
  /// For the history: what was drilled ("KOCH 5", "--chars"), the Koch
  /// lesson (0 for none), the file (none without a home folder), the date.
  std::string source;
  int koch_lesson = 0;
  std::optional<std::string> history_path;
  std::function<std::time_t()> wall_now = [] { return std::time(nullptr); };
};

/// The drill: one sign at a time, the next as soon as the last is typed
/// right; a miss shows the right sign (says it too with `say`) and plays it
/// again until it is typed. Each first answer is timed from the sign's end
/// as heard and moves the speed (DrillPace). It ends after its count or
/// its minutes, or at Esc; Ctrl+C ends the program (130). The first
/// answers go into the history, then the summary is shown until a key.
/// Returns the warning to give once the terminal is restored when the
/// history could not be written, or nothing.
std::optional<std::string> RunDrill(Console& console, const DrillSetup& setup);

}  // namespace morsemid
