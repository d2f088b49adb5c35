#include "app/copy/copy_check.h"

#include <algorithm>

#include "convert/timing/keying_speed.h"
#include "core/program_end.h"
#include "ui/copy/copy_entry.h"

namespace morsemid {
namespace {

// The most often wrong signs the report lists (as many as fit its row).
constexpr std::size_t kWeakestShown = 10;

// Hears the text as it is played: keeps its signs for the score, shows
// nothing of them, and looks at the keyboard after each, where Esc ends
// the check and any other key is dropped.
class SilentListening : public ConversionListener {
 public:
  explicit SilentListening(Console& console) : console_(console) {}

  void Keyed(std::string_view sign) override {
    if (characters_ < kLongestScoredText) {
      text_ += sign;
      ++characters_;
    }
    LookAtKeys();
  }
  void Progress(std::uint64_t, std::uint64_t) override { LookAtKeys(); }

  const std::string& text() const { return text_; }

 private:
  void LookAtKeys() {
    // PollKey ends the program at Ctrl+C itself.
    while (const auto key = console_.PollKey()) {
      if (*key == keys::kEsc) {
        console_.screen().Clear();  // as Esc leaves every screen
        throw ProgramEnd{kExitNormal};
      }
    }
  }

  Console& console_;
  std::string text_;
  std::size_t characters_ = 0;
};

ReportMark MarkOf(CopyMark mark) {
  switch (mark) {
    case CopyMark::kConfused: return ReportMark::kConfused;
    case CopyMark::kMissed: return ReportMark::kMissed;
    case CopyMark::kExtra: return ReportMark::kExtra;
    case CopyMark::kRight: break;
  }
  return ReportMark::kRight;
}

std::string TypedCopy(Console& console) {
  CopyEntry entry;
  while (true) {
    entry.Draw(console.screen());
    switch (entry.Take(console.ReadKey())) {
      case CopyEntryOutcome::kDone:
        return entry.copy();
      case CopyEntryOutcome::kCancelled:
        console.screen().ShowCursor(false);
        console.screen().Clear();
        throw ProgramEnd{kExitNormal};
      case CopyEntryOutcome::kHandled:
      case CopyEntryOutcome::kIgnored:
        break;
    }
  }
}

std::optional<std::string> Recorded(const CopyCheckSetup& setup, const CopyRecord& record) {
  if (!setup.history_path) {
    return "the history of copy checks was not written: neither XDG_DATA_HOME nor HOME names "
           "a folder";
  }
  if (auto problem = AppendToHistory(*setup.history_path, record)) {
    return "the history of copy checks was not written: " + *problem;
  }
  return std::nullopt;
}

}  // namespace

CopyReport ReportOf(const CopyScore& score, const std::optional<int>& koch_lesson,
                    bool history_unwritten) {
  CopyReport report;
  for (const AlignedWord& word : score.words) {
    std::vector<ReportSign>& shown = report.words.emplace_back();
    for (const AlignedSign& sign : word.signs) shown.push_back({sign.sent, sign.copied, MarkOf(sign.mark)});
  }
  report.percent = score.percent();
  report.signs_right = score.signs_right;
  report.signs_in_text = score.signs_in_text;
  for (std::size_t i = 0; i < std::min(score.errors.size(), kWeakestShown); ++i) {
    report.weakest.emplace_back(score.errors[i].sign, score.errors[i].total());
  }
  if (koch_lesson && score.AtLeast(kLessonPassPercent)) {
    report.next_lesson = {{kLessonPassPercent, *koch_lesson + 1}};
  }
  report.history_unwritten = history_unwritten;
  return report;
}

CopyRecord RecordOf(const ConversionRequest& request, const CopyScore& score, std::time_t when) {
  CopyRecord record;
  record.date = HistoryDate(when);
  record.source = request.input_name;  // "--text" for words given
  record.speed = SpeedSummary(request.speed());
  record.percent = score.percent();
  for (const SignErrors& errors : score.errors) record.errors.emplace_back(errors.sign, errors.total());
  return record;
}

std::optional<std::string> RunCopyCheck(Console& console, const ConversionRequest& request,
                                        const CopyCheckSetup& setup) {
  Screen& screen = console.screen();
  DrawCopyListening(screen);
  console.Show();
  console.DropTypeAhead();
  SilentListening listening(console);
  setup.play(request, listening);
  // What was typed while the text sounded is no part of the copy.
  console.DropTypeAhead();
  const CopyScore score = ScoreCopy(listening.text(), TypedCopy(console));
  const std::optional<std::string> warning =
      Recorded(setup, RecordOf(request, score, setup.now()));
  DrawCopyReport(screen, ReportOf(score, request.koch_lesson, warning.has_value()));
  console.ReadKey();
  screen.Clear();
  return warning;
}

}  // namespace morsemid
