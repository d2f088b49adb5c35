#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/files/byte_sink.h"
#include "convert/captions/caption_format.h"
#include "convert/timing/timing.h"
#include "convert/word_track.h"

namespace morsemid {

/// The captions of a conversion, made as it is keyed, a track laid word by
/// word: from the stretches and the Timing it knows the ideal instant each
/// mark starts and ends, from the echo which signs make a word. Each word is
/// one caption, from its first mark's start to its last mark's end; with a
/// delay, from that many seconds after its end until the next one begins.
/// The captions go to `file` as each word is done, so a text of any length
/// takes the same memory.
class CaptionTrack : public WordTrack {
 public:
  CaptionTrack(TimelineWriter& next, ConversionListener& listener, const Timing& timing,
               CaptionFormat format, double delay_seconds, ByteSink& file);

  void Write(std::span<const Stretch> stretches) override;
  /// Speech between the words moves every later caption by its length.
  void Speak(std::span<const std::int16_t> samples, int sample_rate) override;
  /// Along a speed ramp the later units last `unit_microseconds`.
  void ChangeUnit(std::int64_t unit_microseconds) override;

  /// The last word's caption, once the text is keyed.
  void Finish();

 private:
  struct Caption {
    double start = 0;
    double end = 0;
    std::string text;
  };

  void SignKeyed(std::string_view sign) override;
  void WordEnded() override;
  double Seconds(double units) const;
  void Put(const Caption& caption);

  Timing timing_;
  CaptionFormat format_;
  double delay_;
  ByteSink& file_;
  std::uint64_t number_ = 0;
  // Where the timeline has come, in units since the last change of unit
  // and in seconds before it; the first mark's start and the last mark's
  // end of the stretches written last (in units since the change).
  double at_ = 0;
  double seconds_before_ = 0;
  double written_start_ = 0;
  double written_end_ = 0;
  // The word being keyed, and with a delay the caption waiting for the
  // next one's start.
  std::optional<Caption> word_;
  std::optional<Caption> waiting_;
};

}  // namespace morsemid
