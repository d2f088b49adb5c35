#pragma once

#include <cstdint>
#include <string_view>

namespace morsemid {

/// What a conversion tells the one who watches it, as it goes: the screens
/// show it (the echo, the file length), a batch run may show progress or
/// nothing at all. Every call has an empty default.
class ConversionListener {
 public:
  virtual ~ConversionListener() = default;

  /// The text has been read and prepared; keying starts.
  virtual void TextRead() {}
  /// A sign, or the blank after it, has been written to the output: its
  /// text as it stands in the prepared text (UTF-8; a prosign in its
  /// brackets).
  virtual void Keyed(std::string_view sign) { (void)sign; }
  /// How far keying has come: bytes of the input text read so far and in
  /// all, for a progress line. Called now and then, not for every sign.
  virtual void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) {
    (void)done_bytes;
    (void)total_bytes;
  }
  /// How much audio has been written so far, in seconds of playing time;
  /// called with Progress when the output is an audio file.
  virtual void AudioProgress(double seconds) { (void)seconds; }
  /// The whole text has been keyed.
  virtual void TextKeyed() {}
  /// The MIDI file is complete: the position of its last note event's
  /// status byte (the file's length less 6), which the screen shows.
  virtual void MidiFinished(std::uint32_t last_status_position) { (void)last_status_position; }
};

}  // namespace morsemid
