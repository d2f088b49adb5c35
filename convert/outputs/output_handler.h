#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "convert/files/byte_sink.h"
#include "convert/conversion_listener.h"
#include "convert/option_problem.h"
#include "convert/outputs/audio_summary.h"
#include "convert/outputs/output_settings.h"
#include "convert/timing/timeline.h"
#include "convert/timing/timing.h"

namespace morsemid {

/// Where an output goes. A file output has the sink (the output file, or
/// memory in a test) and, for an encoder that writes through a descriptor
/// of its own, the same file's descriptor; the printed code goes to a
/// stream.
struct OutputTarget {
  ByteSink* sink = nullptr;
  int fd = -1;
  std::ostream* stream = nullptr;
  /// The output's name in messages: "while writing NOTES.MP3".
  std::string shown_name;
  /// Written in order and never sought back over (a pipe): an output that
  /// needs its lengths in a header counts them first (key_beforehand).
  bool in_order = false;
};

/// What a finished output holds: its length, and the figures only some
/// outputs have.
struct OutputFigures {
  std::uint64_t bytes = 0;
  /// A MIDI file: the position of its last note event's status byte (the
  /// file's length less 6), which the screen shows.
  std::optional<std::uint32_t> last_status_position;
  /// An audio file: its samples, playing time and edges, for the summary.
  std::optional<AudioSummary> audio;
};

/// A timeline writer that an output's handler makes: it takes the keyed
/// timeline, tells how much playing time it has laid down, and is finished
/// once, when the text is keyed.
class OutputWriter : public TimelineWriter {
 public:
  /// The playing time laid down so far, in seconds.
  virtual double seconds() const = 0;
  /// Completes the output. Nothing more can be written after it.
  virtual OutputFigures Finish() = 0;
  /// Who should hear of the keying in place of `listener`: the listener
  /// itself, or for an output that sounds as it is written (the sound
  /// server), one that tells `listener` of each sign as it is heard.
  virtual ConversionListener& Heard(ConversionListener& listener) { return listener; }
};

/// Thrown by an output's writer (the sound server's, when the listener
/// asks for a part again) out of the keying: the text is keyed again from
/// its start into the same writer, which has made itself ready for it.
struct KeyingRestart {};

/// What a handler's factory makes its writer from.
struct WriterInputs {
  /// The timing at the start; with `speed_changes` (a speed ramp) the
  /// keyer changes its unit along the timeline (ChangeUnit), and the
  /// timing carries the fastest unit reached.
  Timing timing;
  bool speed_changes = false;
  OutputSettings settings;
  OutputTarget target;
  /// The text's size and its name in messages, and a way to key the whole
  /// text once into another writer, hearing nothing: for an output that
  /// must know the length of the whole timeline before it writes (a MIDI
  /// file that might pass 4 GiB, a header written in order). Empty where
  /// the text is keyed once only.
  std::uint64_t text_bytes = 0;
  std::string text_name;
  std::function<void(TimelineWriter&)> key_beforehand;
};

/// One output the program writes: a row of the output table. Each is one
/// file pair (convert/outputs/*/*_output.{h,cpp}) that fills its row; the
/// caller picks a row by --format's name, -o's extension or one of its
/// properties (it plays live, it prints, it is the default), and never
/// asks which output it has.
struct OutputHandler {
  /// The name --format takes, in lower case: "mid", "wav", "mp3", ...;
  /// for an output that writes no file, the option that asks for it
  /// ("print" for --print).
  std::string_view name = {};
  /// The extensions of its files in lower case with the point, the one
  /// its names are given first (".mid"); matched without regard to case.
  /// Empty for an output that writes no file.
  std::span<const std::string_view> extensions = {};
  /// What a user calls it: "MIDI", "WAV", "Ogg Vorbis", ...
  std::string_view description = {};
  /// Its line for --help, after the name: "a Standard MIDI File".
  std::string_view help = {};
  /// The settings it takes, with their ranges and defaults.
  std::span<const SettingRow> settings = {};
  /// Whether it can be written into a pipe as it is made, with no seek.
  bool streams = false;
  /// Whether it is heard at once, as it is keyed, through the sound server
  /// (--play); a file may be written beside it.
  bool plays_live = false;
  /// Whether it prints the code as text on the standard output (--print).
  bool prints = false;
  /// Whether it is the output of a run that asks for none.
  bool is_default = false;
  /// How the speed box names it, when not by its extension in capitals.
  std::string_view shown_as = {};
  /// The bitrates its codec takes at a sample rate, where they depend on
  /// it (MP3: fewer at the lower rates); else its bitrate row's range.
  SettingRange (*bitrates_at)(int sample_rate) = nullptr;
  /// What its codec or library refuses of settings that lie within the
  /// rows' ranges (a bitrate at a low rate, a codec the installed library
  /// lacks), or nothing.
  std::optional<OptionProblem> (*check)(const OutputSettings& settings) = nullptr;
  /// Makes its writer. May throw ErrorStop (a library that cannot be
  /// loaded, a text too long for the format).
  std::unique_ptr<OutputWriter> (*make)(const WriterInputs& inputs) = nullptr;

  /// Whether it writes a file (and so is a --format).
  bool writes_file() const { return !extensions.empty(); }
  /// Its row for `setting`, or nothing when it does not take it.
  const SettingRow* Takes(Setting setting) const;
  /// Its first extension in capitals, without the point: "MID", "OPUS".
  std::string Extension() const;
  /// How the speed box names it: "MIDI", "MP3".
  std::string ShownAs() const;
};

/// The option that gives a setting: "--tone", "--rate", "--rise",
/// "--bitrate".
std::string_view OptionOf(Setting setting);

/// The values a row takes, for a message or --help: "8000 to 48000", or
/// the list "8000, 12000, 16000, 24000 or 48000".
std::string ValuesText(const SettingRow& row);

/// Why `settings` do not suit `handler`, or nothing: each value within its
/// row's range (one of its listed values where the row lists them), then
/// the handler's own check. Only the settings the handler takes are
/// looked at.
std::optional<OptionProblem> CheckSettings(const OutputHandler& handler,
                                           const OutputSettings& settings);

/// The settings with each the handler's default where it has a row.
OutputSettings DefaultSettings(const OutputHandler& handler);

/// The playing time of a timeline at `timing`, for writers that have no
/// sample clock of their own.
class PlayingClock {
 public:
  explicit PlayingClock(const Timing& timing) : timing_(timing) {}
  void Advance(std::span<const Stretch> stretches) {
    for (const Stretch stretch : stretches) seconds_ += timing_.SecondsOf(stretch);
  }
  void ChangeUnit(std::int64_t unit_microseconds) { timing_.unit_microseconds = unit_microseconds; }
  double seconds() const { return seconds_; }

 private:
  Timing timing_;
  double seconds_ = 0;
};

}  // namespace morsemid
