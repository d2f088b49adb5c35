#pragma once

#include <ostream>
#include <span>

#include "convert/timing/timeline.h"

namespace morsemid {

/// A timeline shown as text instead of sound, for a learner to read what
/// will be sent or a script to check it: a dot is '.', a dash '-', the
/// gap between two signs one blank, the gap between two words " / ".
/// The gaps inside a sign print nothing, and neither do the silences
/// before the first sign and after the last: a gap prints only between
/// two signs, once, the word gap winning where both stand there.
/// "PARIS PARIS" prints ".--. .- .-. .. ... / .--. .- .-. .. ...".
/// Only these five characters and the closing line end are ever written.
class MorsePrintWriter : public TimelineWriter {
 public:
  explicit MorsePrintWriter(std::ostream& out);

  void Write(std::span<const Stretch> stretches) override;
  /// Ends the line and flushes it. A failed write, here or before, throws
  /// ErrorStop naming the standard output, and leaves the stream failed.
  void Finish();

 private:
  enum class Separator { kNone, kLetter, kWord };

  void CheckStream() const;

  std::ostream& out_;
  Separator pending_ = Separator::kNone;
  bool sign_printed_ = false;
};

}  // namespace morsemid
