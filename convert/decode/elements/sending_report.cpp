/*
 * Measures how fast and how evenly the judged stretches were keyed, and puts the figures into
 * words. ReportSending averages each kind of stretch first, draws one unit for the whole keying
 * from those means, and states speeds, gaps and short dashes against it. Given an expected text,
 * it also aligns the signs read with that text and looks for letters joined or split.
 * SendingReportText only lays the finished report out as lines.
 */
#include "convert/decode/elements/sending_report.h"

#include <cmath>
#include <cstdio>

#include "convert/copy/copy_alignment.h"
#include "convert/morse/extended_signs.h"
#include "convert/morse/morse_table.h"
#include "convert/morse/prosign.h"
#include "convert/timing/farnsworth_timing.h"

namespace morsemid {
namespace {

using Kind = JudgedStretch::Kind;

// A dash under this many units is a fault.
constexpr double kShortestDash = 2.5;

// The mean length in seconds of one kind of stretch, and its standard deviation as a percentage of
// that mean, so that fast and slow keying compare alike.
struct Spread {
  double mean = 0;
  double percent = 0;
  std::size_t count = 0;
};

// One pass gathers the sum and the sum of squares. Lengths of 0.05 and 0.07 s give a mean of 0.06,
// a deviation of 0.01 and so about 16.7 per cent.
Spread SpreadOf(const std::vector<JudgedStretch>& judged, Kind kind) {
  Spread spread;
  double sum = 0;
  double squares = 0;
  for (const JudgedStretch& stretch : judged) {
    if (stretch.kind != kind) continue;
    sum += stretch.seconds;
    squares += stretch.seconds * stretch.seconds;
    ++spread.count;
  }
  if (spread.count == 0) return spread;
  const double n = static_cast<double>(spread.count);
  spread.mean = sum / n;
  // For equal lengths, rounding can leave this difference just below zero, and its square root
  // would be NaN.
  const double variance = std::max(0.0, squares / n - spread.mean * spread.mean);
  spread.percent = spread.mean > 0 ? 100 * std::sqrt(variance) / spread.mean : 0;
  return spread;
}

std::optional<double> Mean(const Spread& spread) {
  if (spread.count == 0) return std::nullopt;
  return spread.mean;
}
// A single stretch would show a spread of 0, as if keyed perfectly evenly, so at least two are
// needed for a figure.
std::optional<double> Percent(const Spread& spread) {
  if (spread.count < 2) return std::nullopt;
  return spread.percent;
}

// The standard lengths, whatever the spacing keyed: ReportSending adds them up to learn how much
// was sent.
double IdealUnits(Kind kind) {
  switch (kind) {
    case Kind::kDot:
    case Kind::kElementGap:
      return 1;
    case Kind::kDash:
    case Kind::kLetterGap:
      return 3;
    case Kind::kWordGap:
      return 7;
  }
  return 1;
}

// The elements of a sign as the text writes it ("A", "<SK>").
std::string ElementsOf(const std::string& sign) {
  // The size test keeps a lone "<" or an empty pair of brackets out of the prosign lookup.
  if (sign.size() > 2 && sign.front() == '<' && sign.back() == '>') {
    return ProsignElements(std::string_view(sign).substr(1, sign.size() - 2));
  }
  std::u32string wide;
  // One character, UTF-8.
  char32_t c = 0;
  const auto byte = static_cast<unsigned char>(sign.empty() ? 0 : sign[0]);
  if (byte < 0x80) {
    c = byte;
  } else {
    // The first byte tells the length, and the mask keeps its payload bits. For the bytes C3 89,
    // the length is 2, C3 & 1F is 3, and the loop makes (3 << 6) | 9 = C9, the letter É.
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    c = byte & (0x3F >> (length - 1));
    for (int i = 1; i < length && i < static_cast<int>(sign.size()); ++i) {
      c = (c << 6) | (static_cast<unsigned char>(sign[static_cast<std::size_t>(i)]) & 0x3F);
    }
  }
  // Only ASCII letters are raised to upper case; other characters are looked up as they stand.
  if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  if (const std::string_view elements = MorseElementsFor(c); !elements.empty()) return std::string(elements);
  for (const MorseCode& code : ExtendedSigns()) {
    if (code.character == c) return std::string(code.elements);
  }
  return "";
}

// The faults of letters run together or split, word by word of the
// alignment: a keyed sign that is two meant ones, or two keyed signs that
// are one meant.
void FindJoinsAndSplits(const CopyScore& score, const std::vector<ReceivedSign>& signs,
                        std::vector<SendingFault>& faults) {
  std::size_t keyed_at = 0;  // the keyed sign the next copied sign is
  int word_number = 0;
  for (const AlignedWord& word : score.words) {
    std::vector<std::string> sent;
    std::vector<std::string> keyed;
    for (const AlignedSign& sign : word.signs) {
      if (!sign.sent.empty()) sent.push_back(sign.sent);
      if (!sign.copied.empty()) keyed.push_back(sign.copied);
    }
    if (!sent.empty()) ++word_number;
    const std::size_t first = keyed_at;
    // Moves on even for a word the text does not have, because the index into `signs` must count
    // every copied sign before the next word.
    keyed_at += keyed.size();
    const auto time = [&](std::size_t j) { return first + j < signs.size() ? signs[first + j].start : 0.0; };
    std::size_t i = 0;
    std::size_t j = 0;
    // Within a word both lists are walked in step. A pair that differs but is neither a join nor a
    // split is passed over without a fault.
    while (i < sent.size() && j < keyed.size()) {
      // The elements as received are preferred to a lookup by the sign's text; the lookup serves
      // only past the end of `signs`.
      const std::string keyed_elements = first + j < signs.size() ? signs[first + j].elements : ElementsOf(keyed[j]);
      if (sent[i] == keyed[j]) {
        ++i;
        ++j;
      } else if (i + 1 < sent.size() && keyed_elements == ElementsOf(sent[i]) + ElementsOf(sent[i + 1])) {
        // A and N without the gap between them give .- and -. as .--. , which reads as P: sent
        // "AN", keyed "P".
        faults.push_back({"run_together", time(j), word_number, sent[i] + sent[i + 1], keyed[j]});
        i += 2;
        ++j;
      } else if (j + 1 < keyed.size() &&
                 ElementsOf(sent[i]) ==
                     keyed_elements + (first + j + 1 < signs.size() ? signs[first + j + 1].elements : ElementsOf(keyed[j + 1]))) {
        // K is -.- , and a gap too long after its first dash gives - and .- : sent "K", keyed
        // "TA".
        faults.push_back({"split_letter", time(j), word_number, sent[i], keyed[j] + keyed[j + 1]});
        ++i;
        j += 2;
      } else {
        ++i;
        ++j;
      }
    }
  }
}

// A figure that could not be measured prints as "-". The format must take exactly one double.
std::string Figure(const std::optional<double>& value, const char* format) {
  if (!value) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

}  // namespace

SendingReport ReportSending(const std::vector<JudgedStretch>& judged, const std::vector<ReceivedSign>& signs,
                            std::optional<std::string_view> expected, std::optional<int> overall_wpm) {
  SendingReport report;
  const Spread dots = SpreadOf(judged, Kind::kDot);
  const Spread dashes = SpreadOf(judged, Kind::kDash);
  const Spread element_gaps = SpreadOf(judged, Kind::kElementGap);
  const Spread letter_gaps = SpreadOf(judged, Kind::kLetterGap);
  const Spread word_gaps = SpreadOf(judged, Kind::kWordGap);
  double unit = 0;
  // Averaging dots with the gaps inside signs cancels heavy or light keying: dots of 0.07 s and
  // gaps of 0.05 s still give a unit of 0.06 s. The later branches serve when one or both kinds
  // are absent.
  if (dots.count > 0 && element_gaps.count > 0) {
    unit = (dots.mean + element_gaps.mean) / 2;
  } else if (dots.count > 0) {
    unit = dots.mean;
  } else if (dashes.count > 0) {
    unit = dashes.mean / 3;
  }
  if (unit > 0) {
    // A standard word has 50 units, so one word a minute means a unit of 60 / 50 = 1.2 s, and 0.06
    // s is 20 WPM.
    report.character_wpm = 1.2 / unit;
    // The effective speed sets the units that standard spacing would need against the time really
    // taken, so stretched gaps lower it: 50 units in 4 s are 15 WPM.
    double ideal = 0;
    for (const JudgedStretch& stretch : judged) ideal += IdealUnits(stretch.kind);
    // A unit above zero means some stretch was counted, so front() and back() have an element to
    // return.
    const double seconds = judged.back().start + judged.back().seconds - judged.front().start;
    if (seconds > 0) report.effective_wpm = 1.2 * ideal / seconds;
    // Farnsworth spacing at the overall speed, the characters at the speed
    // keyed.
    report.character_gap_target_units = 3;
    report.word_gap_target_units = 7;
    // An overall speed at or above the character speed leaves no room to stretch gaps: the targets
    // stay 3 and 7, and SendingReportText then prints its standard line.
    if (overall_wpm && *overall_wpm < *report.character_wpm) {
      const FarnsworthGaps gaps = FarnsworthGapUnits(*overall_wpm, unit);
      report.character_gap_target_units = gaps.letter_units;
      report.word_gap_target_units = gaps.word_units;
      report.overall_wpm = overall_wpm;
    }
    if (element_gaps.count > 0) report.element_gap_units = element_gaps.mean / unit;
    if (letter_gaps.count > 0) report.character_gap_units = letter_gaps.mean / unit;
    if (word_gaps.count > 0) report.word_gap_units = word_gaps.mean / unit;
  }
  if (dots.count > 0 && dashes.count > 0) report.dash_dot_ratio = dashes.mean / dots.mean;
  if (dots.count > 0 && element_gaps.count > 0) {
    report.weight_percent = 100 * dots.mean / (dots.mean + element_gaps.mean);
  }
  report.dot_spread_percent = Percent(dots);
  report.dash_spread_percent = Percent(dashes);
  report.element_gap_spread_percent = Percent(element_gaps);
  report.character_gap_spread_percent = Percent(letter_gaps);
  report.word_gap_spread_percent = Percent(word_gaps);
  (void)Mean;

  // The drift: each mark's length against its kind's mean (a dot's
  // against the dots', a dash's against the dashes'), against its time, a
  // straight line through them; a fist that keys longer marks is slower.
  double n = 0, st = 0, su = 0, stt = 0, stu = 0;
  for (const JudgedStretch& stretch : judged) {
    if (stretch.kind != Kind::kDot && stretch.kind != Kind::kDash) continue;
    // A dot of 0.066 s where dots average 0.06 gives 1.1, as does a dash of 0.198 s where dashes
    // average 0.18, so both kinds fit one line.
    const double u = stretch.seconds / (stretch.kind == Kind::kDot ? dots.mean : dashes.mean);
    n += 1;
    st += stretch.start;
    su += u;
    stt += stretch.start * stretch.start;
    stu += stretch.start * u;
  }
  const double spread_of_times = n * stt - st * st;
  // Two points would fit a line exactly and show no trend, and marks that all start at one time
  // would divide by zero.
  if (n >= 3 && spread_of_times > 0 && su > 0) {
    const double slope = (n * stu - st * su) / spread_of_times;  // share of a mark's length a second
    // The sign is turned because longer marks mean slower keying: marks growing by 0.001 of their
    // length a second give -6 per cent a minute.
    report.drift_percent_per_minute = -100 * 60 * slope / (su / n);
  }

  // Dashes keyed too short, each with its sign.
  std::size_t sign = 0;
  int word = 1;
  for (const JudgedStretch& stretch : judged) {
    // Stretches and signs both run in time order, so the index only moves forward, to the last
    // sign begun by this stretch's start.
    while (sign + 1 < signs.size() && signs[sign + 1].start <= stretch.start) {
      ++sign;
    }
    if (stretch.kind == Kind::kDash && unit > 0 && stretch.seconds < kShortestDash * unit) {
      word = 1;
      // Counting starts at the second sign because the first is in word 1 already, though it is
      // marked as a word start too. These are words as keyed, while FindJoinsAndSplits numbers the
      // words of the expected text.
      for (std::size_t s = 1; s <= sign && s < signs.size(); ++s) word += signs[s].word_start ? 1 : 0;
      const std::string keyed = sign < signs.size() ? signs[sign].text : "";
      report.faults.push_back({"short_dash", stretch.start, word, keyed, keyed});
    }
  }
  if (expected) {
    std::string decoded;
    for (const ReceivedSign& received : signs) {
      // Blanks go back in where word gaps were heard, since ScoreCopy splits both texts into words
      // at blanks.
      if (received.word_start && !decoded.empty()) decoded += ' ';
      decoded += received.text;
    }
    const CopyScore score = ScoreCopy(*expected, decoded);
    report.accuracy_percent = score.percent();
    // These faults are added after the short dashes, so the list as a whole is not in order of
    // time.
    FindJoinsAndSplits(score, signs, report.faults);
  }
  return report;
}

std::string SendingReportText(const SendingReport& r) {
  std::string text;
  text += "Character speed " + Figure(r.character_wpm, "%.1f") + " WPM, effective " +
          Figure(r.effective_wpm, "%.1f") + " WPM\n";
  text += "Dash:dot ratio " + Figure(r.dash_dot_ratio, "%.2f") + " (ideal 3.0), weight " +
          Figure(r.weight_percent, "%.1f") + " % (ideal 50 %)\n";
  if (r.overall_wpm) {
    text += "Gaps in units: element " + Figure(r.element_gap_units, "%.2f") + " (ideal 1), character " +
            Figure(r.character_gap_units, "%.2f") + " (target " + Figure(r.character_gap_target_units, "%.1f") +
            "), word " + Figure(r.word_gap_units, "%.2f") + " (target " + Figure(r.word_gap_target_units, "%.1f") +
            ", Farnsworth " + std::to_string(*r.overall_wpm) + " WPM)\n";
  } else {
    text += "Gaps in units: element " + Figure(r.element_gap_units, "%.2f") + " (ideal 1), character " +
            Figure(r.character_gap_units, "%.2f") + " (ideal 3), word " + Figure(r.word_gap_units, "%.2f") +
            " (ideal 7)\n";
  }
  text += "Spread: dots " + Figure(r.dot_spread_percent, "%.0f") + " %, dashes " +
          Figure(r.dash_spread_percent, "%.0f") + " %, element gaps " +
          Figure(r.element_gap_spread_percent, "%.0f") + " %, character gaps " +
          Figure(r.character_gap_spread_percent, "%.0f") + " %, word gaps " +
          Figure(r.word_gap_spread_percent, "%.0f") + " %\n";
  text += "Speed drift " + Figure(r.drift_percent_per_minute, "%+.1f") + " % a minute\n";
  if (r.accuracy_percent) text += "Signs keyed right " + std::to_string(*r.accuracy_percent) + " %\n";
  if (r.faults.empty()) {
    text += "No faults\n";
  }
  for (const SendingFault& fault : r.faults) {
    char where[48];
    std::snprintf(where, sizeof where, "%.2f", fault.seconds);
    std::string line = "Fault: ";
    if (fault.kind == "run_together") {
      line += fault.sent + " run together, read as " + fault.keyed;
    } else if (fault.kind == "split_letter") {
      line += fault.sent + " split, read as " + fault.keyed;
    } else {
      // Any kind not named above is worded as a short dash, so a new kind of fault needs its own
      // branch here.
      line += "a short dash in " + fault.keyed;
    }
    text += line + " (word " + std::to_string(fault.word) + ", at " + where + " s)\n";
  }
  return text;
}

}  // namespace morsemid
