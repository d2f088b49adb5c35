#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "convert/conversion_listener.h"

namespace morsemid {

/// A batch conversion's progress on one line of a terminal (standard
/// error): how much of the text is keyed, how much playing time the
/// output holds and the time taken, "  42%   12:34 of audio   3.1 s". Nothing is shown for
/// a conversion done within half a second; after that the line is
/// rewritten at most ten times a second, and erased when the text is keyed
/// (or the conversion ends early), so it never stays among the output.
/// It never wraps: it is cut to the terminal's width, read anew on every
/// update, so a window made narrower meanwhile leaves no old lines behind.
/// A book in chapters counts them in front, the rest of the line being of
/// the chapter under way: "chapter 2 of 12   42%   ...", the time taken
/// counted from the first chapter.
class ProgressLine : public ConversionListener {
 public:
  /// Seconds on a steady clock.
  using Clock = std::function<double()>;
  static double SteadySeconds();
  /// The terminal's width in columns, or 0 when it is not known.
  using Width = std::function<int()>;
  static int StandardErrorColumns();

  static constexpr double kFirstShownAfter = 0.5;
  static constexpr double kShortestInterval = 0.1;

  /// `enabled` is false when standard error is no terminal: then nothing
  /// is ever written.
  ProgressLine(std::ostream& out, bool enabled, Clock clock = SteadySeconds,
               Width width = StandardErrorColumns);
  ~ProgressLine() override;
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override;
  void LaidDown(double seconds) override;
  void TextKeyed() override { Erase(); }
  void Chapter(int number, int count) override;
  /// The line shows how far the text has come, not its signs.
  bool HearsSigns() const override { return false; }

  /// Removes the line if it is shown.
  void Erase();

 private:
  std::string Line(double elapsed) const;
  std::string Fitted(const std::string& line) const;

  std::ostream& out_;
  bool enabled_;
  Clock clock_;
  Width width_;
  double started_;
  double last_shown_ = -1;
  bool shown_ = false;
  bool laid_down_ = false;
  double seconds_ = 0;
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
  int chapter_ = 0;
  int chapters_ = 0;
};

/// A playing time as the summary and the progress line show it: "0:07.250",
/// "12:34.000", "1:02:03.500" (milliseconds only with `milliseconds`).
std::string PlayingTime(double seconds, bool milliseconds);

}  // namespace morsemid
