#include "app/copy/copy_check.h"

#include <algorithm>

#include "convert/lessons/koch_order.h"
#include "convert/timing/keying_speed.h"
#include "core/screen_language.h"
#include "core/program_end.h"
#include "ui/copy/copy_entry.h"

namespace morsemid {
namespace {

// The most often wrong signs the report lists (as many as fit its row).
constexpr std::size_t kWeakestShown = 10;

// Enter while the text sounds: the copy is complete, the sound stops.
struct CopyEndedEarly {};

// Hears the text as it is played and takes the copy as it is typed: keeps
// the signs heard for the score, none of them shown, and looks at the
// keyboard after each short piece of sound, where every key goes into the
// copy at once (shown unless the copy is made in the head), Enter ends the
// copy and Esc the check. The screen is drawn afresh with each key and as
// the played time moves on.
class CopyWhileSounding : public ConversionListener {
 public:
  CopyWhileSounding(Console& console, CopyEntry& entry, bool shown)
      : console_(console), entry_(entry), shown_(shown) {}

  void Keyed(std::string_view sign) override {
    if (characters_ < kLongestScoredText) {
      text_ += sign;
      ++characters_;
    }
  }
  void Progress(std::uint64_t, std::uint64_t) override {
    if (TakeKeys()) Draw();
  }
  PlayRequest Playing(double heard_seconds, double total_seconds) override {
    time_ = {heard_seconds, total_seconds};
    const bool typed = TakeKeys();
    const auto step = static_cast<long long>(heard_seconds * kDrawsPerSecond);
    if (typed || step != drawn_step_) {
      drawn_step_ = step;
      Draw();
    }
    return PlayRequest::kGoOn;
  }

  const std::string& text() const { return text_; }
  const PlayedTime& time() const { return time_; }

 private:
  // The played time's line is drawn afresh this often, at least.
  static constexpr double kDrawsPerSecond = 10;

  void Draw() {
    entry_.DrawWhileSounding(console_.screen(), time_, shown_);
    console_.Show();
  }

  // True when a key changed the copy.
  bool TakeKeys() {
    bool changed = false;
    // PollKey ends the program at Ctrl+C itself.
    while (const auto key = console_.PollKey()) {
      switch (entry_.Take(*key)) {
        case CopyEntryOutcome::kDone:
          throw CopyEndedEarly{};
        case CopyEntryOutcome::kCancelled:
          console_.screen().ShowCursor(false);
          console_.screen().Clear();  // as Esc leaves every screen
          throw ProgramEnd{kExitNormal};
        case CopyEntryOutcome::kHandled:
          changed = true;
          break;
        case CopyEntryOutcome::kIgnored:
          break;
      }
    }
    return changed;
  }

  Console& console_;
  CopyEntry& entry_;
  bool shown_;
  std::string text_;
  std::size_t characters_ = 0;
  PlayedTime time_;
  long long drawn_step_ = -1;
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

// The rest of the copy, typed once the text has sounded, until Enter.
std::string TypedCopy(Console& console, CopyEntry& entry) {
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

int GroupsHeard(const CopyScore& score) {
  return static_cast<int>(std::count_if(score.words.begin(), score.words.end(), [](const AlignedWord& word) {
    return std::any_of(word.signs.begin(), word.signs.end(),
                       [](const AlignedSign& sign) { return !sign.sent.empty(); });
  }));
}

std::string ComingText(const CopyReport::ComingLesson& coming) {
  const std::string lesson = "lesson " + std::to_string(coming.lesson);
  if (coming.last_passed) return lesson + " passed, the last: it comes again";
  if (!coming.adds.empty()) return lesson + " next: adds " + coming.adds;
  return lesson + " again next: " + std::to_string(coming.pass_percent) + " % of at least " +
         std::to_string(coming.groups) + " groups moves on";
}

CopyReport ReportOf(const CopyScore& score, const CopiedLesson& lesson, bool history_unwritten) {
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
  if (lesson.koch_lesson && lesson.reached) {
    // As the history will tell it the next time.
    const int copied = *lesson.koch_lesson;
    CopyReport::ComingLesson coming;
    coming.lesson = LessonAfterCopy(copied, score.percent(), GroupsHeard(score), lesson.pass_percent);
    coming.pass_percent = lesson.pass_percent;
    coming.groups = kPassGroups;
    if (coming.lesson != copied) coming.adds = std::string(KochCharacters(coming.lesson).back());
    coming.last_passed = coming.lesson == copied && score.percent() >= lesson.pass_percent &&
                         GroupsHeard(score) >= kPassGroups;
    report.coming = coming;
  } else if (lesson.koch_lesson && score.AtLeast(lesson.pass_percent)) {
    report.next_lesson = {{lesson.pass_percent, *lesson.koch_lesson + 1}};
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
  record.kind = kCopyKind;
  record.koch_lesson = request.koch_lesson.value_or(0);
  record.groups = GroupsHeard(score);
  // Each sign of the text heard, in the order it first came, with how often
  // it was copied right.
  for (const AlignedWord& word : score.words) {
    for (const AlignedSign& sign : word.signs) {
      if (sign.sent.empty()) continue;
      auto counts = std::find_if(record.signs.begin(), record.signs.end(),
                                 [&sign](const CopyRecord::SignCounts& c) { return c.sign == sign.sent; });
      if (counts == record.signs.end()) counts = record.signs.insert(record.signs.end(), {sign.sent, 0, 0});
      ++counts->sent;
      if (sign.mark == CopyMark::kRight) ++counts->right;
    }
  }
  return record;
}

CopyCheckEnd RunCopyCheck(Console& console, const ConversionRequest& request,
                          const CopyCheckSetup& setup) {
  Screen& screen = console.screen();
  CopyEntry entry;
  if (setup.lesson_reached && request.koch_lesson) {
    const int lesson = *request.koch_lesson;
    // TRANSLATORS: row 2 of the copy screen: the Koch lesson the history
    // has reached, and the sign it adds to the ones before.
    entry.SetHeading(ScreenText("Lezione %s di Koch, scelta dallo storico: nuovo segno %s",
                                {std::to_string(lesson), std::string(KochCharacters(lesson).back())}));
  }
  entry.DrawWhileSounding(screen, {}, !setup.head_copy);
  console.Show();
  // Keys typed before the text starts are no part of its copy.
  console.DropTypeAhead();
  CopyWhileSounding sounding(console, entry, !setup.head_copy);
  bool ended_early = false;
  try {
    setup.play(request, sounding);
  } catch (const CopyEndedEarly&) {
    ended_early = true;
  }
  // What has not sounded is no part of the text the copy is scored against.
  const std::string copy = ended_early ? entry.copy() : TypedCopy(console, entry);
  const CopyScore score = ScoreCopy(sounding.text(), copy);
  const std::optional<std::string> warning =
      Recorded(setup, RecordOf(request, score, setup.now()));
  CopyReport report =
      ReportOf(score, {request.koch_lesson, setup.pass_percent, setup.lesson_reached}, warning.has_value());
  if (ended_early) report.ended_early = sounding.time();
  DrawCopyReport(screen, report);
  console.ReadKey();
  screen.Clear();
  std::string coming = report.coming ? ComingText(*report.coming) : "";
  // Unwritten, the copy moves nobody on: the next --koch auto is the same.
  if (!coming.empty() && warning) coming += " (not kept: the history was not written)";
  return {warning, coming};
}

}  // namespace morsemid
