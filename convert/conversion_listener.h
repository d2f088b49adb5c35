#pragma once

#include <cstdint>
#include <string_view>

namespace morsemid {

/// What a conversion tells the one who watches it, as it goes, in the same
/// form for every output: the screens show it (the echo), a batch run may
/// show progress or nothing at all. What only some outputs have (a MIDI
/// file's last event, an audio file's summary) comes back in the
/// conversion's result. Every call has an empty default.
/// What the one who watches an output that plays as it goes (--play) may
/// ask of it between two short pieces of sound.
enum class PlayRequest {
  kGoOn,
  /// From the start of the text again.
  kReplay,
  /// From the start of the word before the one heard now.
  kBackOneWord,
};

class ConversionListener {
 public:
  virtual ~ConversionListener() = default;

  /// The text has been read and prepared; keying starts.
  virtual void TextRead() {}
  /// A sign, or the blank after it, has been written to the output: its
  /// text as it stands in the prepared text (UTF-8; a prosign in its
  /// brackets).
  virtual void Keyed(std::string_view sign) { (void)sign; }
  /// False for a listener that has no use for Keyed (a progress line, a
  /// batch run that shows nothing): it is never called then, and the
  /// keyer hands the output many signs in one write instead of one at a
  /// time, which is what makes a long conversion fast. Every write still
  /// reaches the output before the next Progress.
  virtual bool HearsSigns() const { return true; }
  /// How far keying has come: bytes of the input text read so far and in
  /// all, for a progress line. Called now and then, not for every sign.
  virtual void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) {
    (void)done_bytes;
    (void)total_bytes;
  }
  /// How much playing time the output has laid down so far, in seconds:
  /// called with every Progress, whatever the output.
  virtual void LaidDown(double seconds) { (void)seconds; }
  /// The whole text has been keyed.
  virtual void TextKeyed() {}
  /// A book in chapters: chapter `number` (from 1) of `count` starts; what
  /// follows, up to its TextKeyed, is of that chapter's text alone.
  virtual void Chapter(int number, int count) {
    (void)number;
    (void)count;
  }
  /// While an output plays (--play), after each short piece of sound: how
  /// much has been heard and how long the whole text lasts, in seconds.
  /// The listener may wait in it (a pause: nothing more is written, and
  /// the sound runs dry), throw to stop the playing, or ask for a part
  /// again.
  virtual PlayRequest Playing(double heard_seconds, double total_seconds) {
    (void)heard_seconds;
    (void)total_seconds;
    return PlayRequest::kGoOn;
  }
};

}  // namespace morsemid
