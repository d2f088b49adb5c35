#include "app/drill/drill_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "app/copy/copy_history.h"
#include "console/terminal.h"
#include "core/program_end.h"
#include "support/temp_dir.h"
#include "support/timed_sink.h"

namespace morsemid {
namespace {

using Clock = SignPlayer::Clock;
using std::chrono::milliseconds;
using testing::TimedSink;

// A terminal in the sink's time: each key is pressed at its moment, and a
// wait for one moves the clock on as far as it waits.
class ClockedTerminal : public Terminal {
 public:
  explicit ClockedTerminal(TimedSink& clock) : clock_(clock) {}
  void Press(milliseconds at, Key key) { keys_.push_back({Clock::time_point{} + at, key}); }
  void Type(milliseconds at, char c) { Press(at, KeyForCharacter(static_cast<std::uint8_t>(c))); }

  void Show(const Screen& screen) override { shown_.push_back(screen); }
  std::optional<Key> NextKey(std::optional<milliseconds> timeout) override {
    const Clock::time_point now = clock_.now();
    if (!keys_.empty() && (!timeout || keys_.front().first <= now + *timeout)) {
      clock_.Advance(std::max(keys_.front().first, now) - now);
      const Key key = keys_.front().second;
      keys_.pop_front();
      return key;
    }
    if (!timeout) throw std::logic_error("the keys ran out");
    clock_.Advance(*timeout);
    return std::nullopt;
  }
  void Beep() override {}

  const std::vector<Screen>& shown() const { return shown_; }
  // The last screen shown whose row holds `text`.
  const Screen* LastWith(int row, const std::string& text) const {
    for (auto screen = shown_.rbegin(); screen != shown_.rend(); ++screen) {
      if (screen->RowUtf8(row).find(text) != std::string::npos) return &*screen;
    }
    return nullptr;
  }

 private:
  TimedSink& clock_;
  std::deque<std::pair<Clock::time_point, Key>> keys_;
  std::vector<Screen> shown_;
};

class DrillRunTest : public testing::TempDirTest {
 protected:
  DrillSetup Setup(TimedSink& sink, std::string signs) {
    DrillSetup setup;
    for (const char sign : signs) setup.pool.Add(std::string(1, sign), 1);
    setup.start_wpm = 20;
    setup.fastest_wpm = 30;
    setup.count = 10;
    setup.audio.sample_rate = 8000;
    setup.audio.rise_ms = 0;
    setup.open_sink = [&sink] {
      // The sink is the test's: the drill owns a stand-in that passes on.
      struct Passing : SoundSink {
        explicit Passing(SoundSink& to) : to_(to) {}
        void Write(std::span<const std::int16_t> samples) override { to_.Write(samples); }
        std::int64_t LatencySamples() override { return to_.LatencySamples(); }
        void Flush() override { to_.Flush(); }
        void Drain() override { to_.Drain(); }
        SoundSink& to_;
      };
      return std::make_unique<Passing>(sink);
    };
    setup.now = [&sink] { return sink.now(); };
    setup.source = "--chars";
    setup.history_path = history();
    setup.wall_now = [] { return std::time_t{1798162200}; };
    return setup;
  }
  std::string history() const { return (dir() / "data/morsemid/history.tsv").string(); }
};

// Ten E, each typed 500 ms after the last: the drill ends two words per
// minute faster, each answer timed from the E's end as heard (the server's
// 20 ms counted) to its key: 500 ms less the letter gap and the dot, less
// the 20 ms, at the speed of its sign.
TEST_F(DrillRunTest, TenRightEndFasterEachAnswerTimed) {
  TimedSink sink(8000, 160, 400);
  ClockedTerminal terminal(sink);
  Console console(terminal);
  for (int i = 1; i <= 10; ++i) terminal.Type(milliseconds(500 * i), 'e');
  terminal.Press(milliseconds(6000), keys::kEnter);
  const DrillSetup setup = Setup(sink, "E");
  EXPECT_EQ(RunDrill(console, setup), std::nullopt);

  const Screen* summary = terminal.LastWith(3, "Precisione: 100 % (10 segni giusti su 10)");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(summary->RowUtf8(4).find(" Velocità: da 20 WPM a 22 WPM"), std::string::npos) << summary->RowUtf8(4);
  const HistoryReading reading = LastRecords(history(), 10);
  ASSERT_EQ(reading.records.size(), 1u) << reading.problem;
  const CopyRecord& record = reading.records[0];
  EXPECT_EQ(record.speed, "20 WPM to 22 WPM");
  ASSERT_EQ(record.times.size(), 1u);
  ASSERT_EQ(record.times[0].milliseconds.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const int wpm = i < 5 ? 20 : 21;  // the sixth is played once five were right
    const double expected = 500 - 4 * 1200.0 / wpm - 20;
    EXPECT_NEAR(record.times[0].milliseconds[i], expected, 2) << i;
  }
  // Each answer's time is listed, on the drill's screen as on the summary.
  const std::string times = summary->RowUtf8(10);
  EXPECT_NE(times.find("E  0.24 s"), std::string::npos) << times;
  EXPECT_NE(summary->RowUtf8(11).find("E  0.2"), std::string::npos) << summary->RowUtf8(11);
  const Screen* last = terminal.LastWith(3, "Segno 10 di 10   21 WPM   giusti 9");
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last->RowUtf8(7).find("Giusto: E in 0.2"), std::string::npos) << last->RowUtf8(7);
  EXPECT_EQ(sink.Tones(), 10);
}

// A wrong answer shows the right sign, plays it again and waits for it; it
// counts once, as missed; the speed, at its slowest, stays.
TEST_F(DrillRunTest, WrongAnswerShowsTheRightSignAndPlaysItAgain) {
  TimedSink sink(8000, 160, 400);
  ClockedTerminal terminal(sink);
  Console console(terminal);
  terminal.Type(milliseconds(500), 't');
  terminal.Type(milliseconds(900), 'x');  // wrong again: shown again, not counted
  terminal.Type(milliseconds(1400), 'e');
  terminal.Press(milliseconds(2000), keys::kEnter);
  DrillSetup setup = Setup(sink, "E");
  setup.count = 1;
  setup.start_wpm = 22;
  std::vector<std::string> said;
  setup.say = [&said](const std::string& sign) {
    said.push_back(sign);
    return std::vector<std::int16_t>(80, 0);
  };
  RunDrill(console, setup);

  const Screen* missed = terminal.LastWith(7, "Sbagliato: era E, non T. Riascoltalo e scrivilo.");
  ASSERT_NE(missed, nullptr);
  EXPECT_NE(missed->RowUtf8(3).find("22 WPM"), std::string::npos);  // the speed it was played at
  EXPECT_NE(terminal.LastWith(7, "Sbagliato: era E, non X."), nullptr);
  EXPECT_EQ(said, (std::vector<std::string>{"E", "E"}));
  EXPECT_EQ(sink.Tones(), 3);
  const Screen* summary = terminal.LastWith(3, "Precisione: 0 % (0 segni giusti su 1)");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(summary->RowUtf8(4).find("da 22 WPM a 22 WPM"), std::string::npos) << summary->RowUtf8(4);
  EXPECT_NE(summary->RowUtf8(8).find("Segni sbagliati più spesso: E 1"), std::string::npos) << summary->RowUtf8(8);
  const auto records = LastRecords(history(), 10).records;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].signs, (std::vector<CopyRecord::SignCounts>{{"E", 1, 0}}));
  EXPECT_TRUE(records[0].times.empty());
}

// Esc ends the drill at once with its summary; with no answer the history
// is left alone. Ctrl+C ends the program.
TEST_F(DrillRunTest, EscEndsTheDrillCtrlCTheProgram) {
  {
    TimedSink sink(8000, 160, 400);
    ClockedTerminal terminal(sink);
    Console console(terminal);
    terminal.Press(milliseconds(300), keys::kEsc);
    terminal.Press(milliseconds(400), keys::kEnter);
    RunDrill(console, Setup(sink, "EISH"));
    EXPECT_NE(terminal.LastWith(3, "Precisione: 0 % (0 segni giusti su 0)"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(history()));
  }
  TimedSink sink(8000, 160, 400);
  ClockedTerminal terminal(sink);
  Console console(terminal);
  terminal.Press(milliseconds(300), keys::kBreak);
  try {
    RunDrill(console, Setup(sink, "EISH"));
    ADD_FAILURE() << "Ctrl+C did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitInterrupted);
  }
}

// A drill of minutes ends once they are up, whatever the count.
TEST_F(DrillRunTest, DrillOfMinutesEndsWhenTheyAreUp) {
  TimedSink sink(8000, 160, 400);
  ClockedTerminal terminal(sink);
  Console console(terminal);
  for (int i = 1; i <= 20; ++i) terminal.Type(milliseconds(400 * i), 'm');
  terminal.Press(milliseconds(20000), keys::kEnter);
  DrillSetup setup = Setup(sink, "M");
  setup.count.reset();
  setup.minutes = 0.05;  // 3 s: the eighth answer comes at 3.2 s
  RunDrill(console, setup);
  EXPECT_NE(terminal.LastWith(3, "(8 segni giusti su 8)"), nullptr);
}

}  // namespace
}  // namespace morsemid
