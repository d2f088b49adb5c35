/*
 * Writes small key event files into a temporary directory, reads them with ReadKeyEvents into a
 * recording sink, and checks the events or the error raised. Good input must deliver its events in
 * order and then call Finish; bad input must throw an ErrorStop with a telling message. The file
 * name check is tested by itself, without any files.
 */
#include "convert/decode/input/key_event_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_stop.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class Recorded : public KeyEventSink {
 public:
  void Key(const KeyEvent& event) override { events.push_back(event); }
  void Finish() override { finished = true; }
  std::vector<KeyEvent> events;
  bool finished = false;
};

using KeyEventFileTest = testing::TempDirTest;

TEST_F(KeyEventFileTest, ReadsTimesAndMovesLeavingOutCommentsAndBlankLines) {
  WriteFile("K.events",
            "# a straight key, 20 WPM\n"
            "\n"
            "0.5 down\n"
            "  0.56\tup  \r\n"
            "0.62 down\n"
            "# after the dash\n"
            "0.8 up");  // no line end at the end
  Recorded sink;
  ReadKeyEvents("K.events", sink);
  // A fatal check, because the loop below indexes the events by the expected count.
  ASSERT_EQ(sink.events.size(), 4u);
  EXPECT_TRUE(sink.finished);
  const std::vector<std::pair<double, bool>> expected = {{0.5, true}, {0.56, false}, {0.62, true}, {0.8, false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(sink.events[i].seconds, expected[i].first);
    EXPECT_EQ(sink.events[i].down, expected[i].second);
  }
}

TEST_F(KeyEventFileTest, SaysWhichLineIsWrongAndWhy) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0.5 down\nhalf up\n", "Line 2: the time must be a number of seconds from 0, not 'half'"},
      {"-1 down\n", "Line 1: the time must be a number of seconds from 0, not '-1'"},
      {"0.5 pressed\n", "Line 1: the key goes 'down' or 'up', not 'pressed'"},
      {"0.5\n", "Line 1: needs a time and 'down' or 'up'"},
      {"1 down\n0.5 up\n", "Line 2: the time goes back"},
      {"nan down\n", "Line 1: the time must be"},
      {"1 down\n" + std::string(2000, '1') + " up\n", "Line 2: longer than 1024 bytes"},
  };
  for (const auto& [text, message] : cases) {
    WriteFile("BAD.events", text);
    Recorded sink;
    try {
      ReadKeyEvents("BAD.events", sink);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run, and the cut keeps the 2000-digit line out of the output.
      ADD_FAILURE() << "accepted: " << text.substr(0, 40);
    } catch (const ErrorStop& stop) {
      EXPECT_NE(stop.message().find(message), std::string::npos) << stop.message();
      EXPECT_EQ(stop.where(), "while reading BAD.events");
    }
  }
}

TEST_F(KeyEventFileTest, AMissingFileIsFileNotFound) {
  Recorded sink;
  try {
    ReadKeyEvents("NONE.events", sink);
    ADD_FAILURE() << "a missing file was read";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(stop.message(), "File not found");
  }
}

// Only the last extension counts, and it needs a name before it: ".events" alone is refused.
TEST(KeyEventFileNameTest, TheExtensionInAnyCase) {
  EXPECT_TRUE(IsKeyEventFile("fist.events"));
  EXPECT_TRUE(IsKeyEventFile("dir/FIST.EVENTS"));
  EXPECT_FALSE(IsKeyEventFile(".events"));
  EXPECT_FALSE(IsKeyEventFile("fist.events.wav"));
  EXPECT_FALSE(IsKeyEventFile("events"));
}

}  // namespace
}  // namespace morsemid
