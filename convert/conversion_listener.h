#pragma once

#include <cstdint>
#include <string_view>

namespace morsemid {

/// What a conversion tells the one who watches it, as it goes, in the same
/// form for every output: the screens show it (the echo), a batch run may
/// show progress or nothing at all. What only some outputs have (a MIDI
/// file's last event, an audio file's summary) comes back in the
/// conversion's result. Every call has an empty default.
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
  /// How much playing time the output has laid down so far, in seconds:
  /// called with every Progress, whatever the output.
  virtual void LaidDown(double seconds) { (void)seconds; }
  /// The whole text has been keyed.
  virtual void TextKeyed() {}
};

}  // namespace morsemid
