#include "app/drill/drill_run.h"

#include <algorithm>
#include <cmath>

#include "app/drill/drill_tally.h"
#include "core/ascii_case.h"
#include "core/code_page.h"
#include "ui/drill/drill_screen.h"

namespace morsemid {
namespace {

using Clock = SignPlayer::Clock;

// The sign a key types: a printable character, letters as capitals;
// nothing for the other keys.
std::optional<std::string> TypedSign(Key key) {
  const std::uint8_t c = key.character;
  if (c <= ' ' || c == 0x7F || c == 0xFF) return std::nullopt;
  if (c < 0x80) return std::string(1, AsciiUpper(static_cast<char>(c)));
  return Utf8FromCp437(std::string(1, static_cast<char>(c)));
}

// A key, and how long after the sign's end as heard it came.
struct Answer {
  Key key;
  int milliseconds = 0;
};

// Keeps the sound going and waits for a key between two feeds of it.
Answer Await(Console& console, SignPlayer& player, const DrillSetup& setup) {
  while (true) {
    const auto key = console.WaitKey(player.Feed());
    if (!key) continue;
    const Clock::time_point at = setup.now();
    int milliseconds = 0;
    // A key before the sign has ended answers at once: no time.
    if (const auto end = player.EndHeard(); end && at > *end) {
      milliseconds = static_cast<int>(std::lround(std::chrono::duration<double, std::milli>(at - *end).count()));
    }
    return {*key, milliseconds};
  }
}

bool Over(const DrillSetup& setup, std::size_t answered, Clock::time_point start) {
  if (setup.count) return static_cast<int>(answered) >= *setup.count;
  return std::chrono::duration<double>(setup.now() - start).count() >= setup.minutes * 60;
}

void Show(Console& console, const DrillView& view) {
  DrawDrill(console.screen(), view);
  console.Show();
}

std::optional<std::string> Recorded(const DrillSetup& setup, const CopyRecord& record) {
  if (!setup.history_path) {
    return "the history was not written: neither XDG_DATA_HOME nor HOME names a folder";
  }
  if (auto problem = AppendToHistory(*setup.history_path, record)) {
    return "the history was not written: " + *problem;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RunDrill(Console& console, const DrillSetup& setup) {
  // The stream is open and running before the first sign is drawn.
  const std::unique_ptr<SoundSink> sink = setup.open_sink();
  SignPlayer player(setup.audio, *sink, setup.now);
  DrillPace pace(setup.start_wpm, setup.fastest_wpm);
  SeededRandom random(setup.seed);
  std::vector<DrillAnswer> answers;
  DrillView view;
  view.count = setup.count.value_or(0);
  console.DropTypeAhead();
  const Clock::time_point start = setup.now();
  bool stopped = false;
  while (!stopped && !Over(setup, answers.size(), start)) {
    const std::string sign = CodeGroup(setup.pool, GroupSize{1, 1}, random);
    view.number = static_cast<int>(answers.size()) + 1;
    view.wpm = pace.wpm();
    view.missed.reset();
    Show(console, view);
    player.Play(sign, pace.wpm(), setup.alphabet);
    bool first = true;
    while (true) {
      const Answer answer = Await(console, player, setup);
      if (answer.key == keys::kEsc) {
        stopped = true;
        break;
      }
      const auto typed = TypedSign(answer.key);
      if (!typed) continue;
      const bool right = *typed == sign;
      if (first) {
        answers.push_back({sign, *typed, answer.milliseconds});
        view.answers.push_back({sign, right, answer.milliseconds});
        pace.Answered(right);
        if (right) ++view.right;
        first = false;
      }
      if (right) break;
      // The right sign is shown, said, and played again at the speed the
      // miss left.
      view.missed = {sign, *typed};
      view.wpm = pace.wpm();
      Show(console, view);
      const std::vector<std::int16_t> said = setup.say ? setup.say(sign) : std::vector<std::int16_t>{};
      player.Play(sign, pace.wpm(), setup.alphabet, said);
    }
  }
  player.Stop();
  const DrillSummary summary = SummaryOf(answers, setup.start_wpm, pace.wpm());
  std::optional<std::string> warning;
  // A drill left before its first answer has nothing to keep.
  if (!answers.empty()) {
    warning = Recorded(setup, DrillRecord(answers, summary, setup.source, setup.koch_lesson, setup.wall_now()));
  }
  DrillReport report;
  report.percent = summary.percent;
  report.right = summary.right;
  report.signs = summary.signs;
  report.start_wpm = summary.start_wpm;
  report.end_wpm = summary.end_wpm;
  report.median_milliseconds = summary.median_milliseconds;
  report.slowest = summary.slowest;
  report.missed = summary.missed;
  report.answers = view.answers;
  report.history_unwritten = warning.has_value();
  DrawDrillReport(console.screen(), report);
  console.DropTypeAhead();
  console.ReadKey();
  console.screen().Clear();
  return warning;
}

}  // namespace morsemid
