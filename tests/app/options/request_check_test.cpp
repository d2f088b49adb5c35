#include "app/options/request_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/batch/batch.h"
#include "app/batch_run.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// What the conversion no longer checks itself the one check refuses, as a
// usage error said once, before anything is created.
class RequestCheckTest : public testing::BatchRunTest {};

struct RefusedCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST_F(RequestCheckTest, WhatTheConversionTrustsIsRefusedBeforeAnythingIsMade) {
  WriteFile("A.TXT", "PARIS");
  const RefusedCase cases[] = {
      // The speed and the spacing the file's header is made from.
      {{"--wpm", "61", "A"}, "--wpm 61: the speed must be from 2 to 60 words per minute"},
      {{"--wpm", "12", "--farnsworth", "13", "A"},
       "--farnsworth 13: the overall speed must not be above the speed of the characters, 12 "
       "words per minute"},
      {{"--cpm", "60", "--farnsworth", "13", "-o", "a.wav", "A"},
       "--farnsworth 13: the overall speed must not be above the speed of the characters, 12 "
       "words per minute"},
      // A lesson printed without a speed is timed at 20 words per minute.
      {{"--groups", "--count", "3", "--farnsworth", "25", "--print"},
       "--farnsworth 25: the overall speed must not be above the speed of the characters, 20 "
       "words per minute"},
      // A speed ramp: one kind of it, each end and step in range.
      {{"--wpm", "20", "--ramp", "30", "--ramp-step", "2:1", "A"},
       "--ramp ramps to one speed, --ramp-step steps the speed: give one of them"},
      {{"--wpm", "20", "--ramp", "61", "A"},
       "--ramp 61: the speed to ramp to must be from 2 to 60 words per minute"},
      {{"--cpm", "100", "--ramp", "301", "A"},
       "--ramp 301: the speed to ramp to must be from 10 to 300 characters per minute"},
      {{"--cpm", "100", "--ramp", "5", "A"},
       "--ramp 5: the speed to ramp to must be from 10 to 300 characters per minute"},
      {{"--wpm", "20", "--ramp-step", "11:1", "A"},
       "--ramp-step 11:1: the step must be from -10 to 10 words per minute"},
      {{"--wpm", "20", "--ramp-step", "-11:1", "A"},
       "--ramp-step -11:1: the step must be from -10 to 10 words per minute"},
      {{"--wpm", "20", "--ramp-step", "2:0.4", "A"},
       "--ramp-step 2:0.4: the minutes between steps must be from 0.5 to 60"},
      {{"--wpm", "20", "--ramp-step", "2:61", "A"},
       "--ramp-step 2:61: the minutes between steps must be from 0.5 to 60"},
      {{"--wpm", "20", "--ramp-step", "2", "A"},
       "--ramp-step needs N:MINUTES (the words per minute added, whole, and the minutes between "
       "steps, as 2:1), not '2'"},
      {{"--wpm", "20", "--ramp-step", "2.5:1", "A"},
       "--ramp-step needs N:MINUTES (the words per minute added, whole, and the minutes between "
       "steps, as 2:1), not '2.5:1'"},
      {{"--wpm", "20", "--ramp", "fast", "A"},
       "--ramp needs a whole number from 2 to 60 (with --cpm 10 to 300), not 'fast'"},
      // Only a format that streams goes to the standard output.
      {{"--wpm", "20", "--format", "mp3", "-o", "-", "A"},
       "-o -: MP3 cannot be written to a pipe; the formats that can are mid, wav, ogg or opus"},
      // The words are said by a voice espeak-ng has.
      {{"--wpm", "20", "--speak", "--voice", "no-such-voice", "-o", "a.wav", "A"},
       "--voice no-such-voice: espeak-ng has no such voice (see espeak-ng --voices)"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.arguments), 2);
    EXPECT_EQ(err_.str(), "morsemid: " + c.message + "\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.TXT"}));
  }
}

// An overall speed equal to the character speed is the standard spacing:
// the same file as without it.
TEST_F(RequestCheckTest, AnOverallSpeedAtTheCharacterSpeedIsThePlainTiming) {
  WriteFile("A.TXT", "PARIS PARIS");
  ASSERT_EQ(Run({"--wpm", "15", "--farnsworth", "15", "-o", "f.mid", "A"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "A.TXT -> f.mid: 15 WPM, " + std::to_string(ReadFile("f.mid").size()) +
                            " bytes\n");
  ASSERT_EQ(Run({"--wpm", "15", "-o", "p.mid", "A"}), 0) << err_.str();
  EXPECT_FALSE(ReadFile("p.mid").empty());
  EXPECT_TRUE(ReadFile("f.mid") == ReadFile("p.mid"));
  ASSERT_EQ(Run({"--groups", "--count", "4", "--seed", "9", "--farnsworth", "20", "--print"}), 0)
      << err_.str();
  const std::string at_twenty = out_.str() + err_.str();
  ASSERT_EQ(Run({"--groups", "--count", "4", "--seed", "9", "--print"}), 0) << err_.str();
  EXPECT_EQ(out_.str() + err_.str(), at_twenty);
}

// A ramp to the speed itself, or a step of nothing, is a steady speed:
// the same file as without it. With --cpm the ramp's end is in characters
// per minute too.
TEST_F(RequestCheckTest, RampsThatChangeNothingAreThePlainFile) {
  WriteFile("A.TXT", "PARIS PARIS");
  ASSERT_EQ(Run({"--wpm", "15", "-o", "p.mid", "A"}), 0) << err_.str();
  const std::string plain = ReadFile("p.mid");
  for (const std::vector<std::string>& ramp :
       {std::vector<std::string>{"--ramp", "15"}, {"--ramp-step", "0:1"}, {"--ramp=15"}}) {
    SCOPED_TRACE(ramp.front());
    std::vector<std::string> arguments{"--wpm", "15", "-o", "r.mid", "A"};
    arguments.insert(arguments.end(), ramp.begin(), ramp.end());
    ASSERT_EQ(Run(arguments), 0) << err_.str();
    EXPECT_EQ(out_.str(), "A.TXT -> r.mid: 15 WPM, " + std::to_string(plain.size()) + " bytes\n");
    EXPECT_TRUE(ReadFile("r.mid") == plain);
  }
  ASSERT_EQ(Run({"--cpm", "100", "--ramp", "150", "-o", "c.mid", "A"}), 0) << err_.str();
  ASSERT_EQ(Run({"--wpm", "20", "--ramp", "30", "-o", "w.mid", "A"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "A.TXT -> w.mid: 20 WPM, ramp to 30, " +
                            std::to_string(ReadFile("w.mid").size()) + " bytes\n");
  EXPECT_TRUE(ReadFile("c.mid") == ReadFile("w.mid"));
  EXPECT_FALSE(ReadFile("w.mid") == plain);
}

}  // namespace
}  // namespace morsemid
