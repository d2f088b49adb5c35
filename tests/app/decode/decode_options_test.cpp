/*
 * Runs command lines for reading Morse back, from a file with --decode or from the sound server
 * with --listen, through ParseCommandLine and checks which are accepted. Each row of the table
 * holds the arguments and, for a refusal, a piece of the expected message; one parameterised test
 * body handles both outcomes. Nothing is shared between rows, so their order is free and a new
 * rule needs only a new row.
 */
#include "app/decode/decode_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options/command_line.h"

namespace morsemid {
namespace {

struct DecodeLine {
  std::vector<std::string> arguments;
  // Matched as a substring, so a row can pin just the telling words and leave the rest of the
  // message free to change.
  const char* refused;  // a part of the message, or nullptr: accepted
};

// Empty because a row carries all its state; it exists to give TEST_P a fixture bound to
// DecodeLine.
class DecodeOptionsTest : public ::testing::TestWithParam<DecodeLine> {};

TEST_P(DecodeOptionsTest, TakesOnlyWhatReadingBackNeeds) {
  const DecodeLine& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  if (c.refused == nullptr) {
    // The parser's own message is streamed, so a line refused by mistake shows its reason in the
    // failure.
    EXPECT_EQ(line.action, CommandLine::Action::kRun) << line.error;
    // Accepted --listen rows have no file name, and the bare --listen row has no second argument
    // at all, so index 1 is read only after this check. An accepted row with --decode must
    // therefore put it first, or its file name goes unchecked.
    if (c.arguments[0] == "--decode") {
      EXPECT_EQ(line.decoding.decode, c.arguments[1]);
    }
  } else {
    // The action is checked as well as the text: a message alone would not show that the run is
    // stopped.
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError);
    EXPECT_NE(line.error.find(c.refused), std::string::npos) << line.error;
  }
}

// Many rows come in pairs that differ by one option, to pin which option decides. For example,
// --farnsworth 10 passes with --score and is refused without it, while 99 is refused even with
// --score, as it lies outside 2 to 60. Likewise --print is accepted with --decode alone but not
// once --score is added. For --tone, 600 lies within 200 to 2000, and 100, 2500.5 and 3000 fall
// outside. The last row shows that --json is also refused on a line that neither decodes nor
// listens.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeOptionsTest,
    ::testing::Values(DecodeLine{{"--decode", "R.WAV"}, nullptr},
                      DecodeLine{{"--decode", "R.WAV", "--tone", "600"}, nullptr},
                      DecodeLine{{"--decode", "r.mp3", "--print"}, nullptr},
                      DecodeLine{{"--decode", ""}, "needs the name of a recording"},
                      DecodeLine{{"--decode", "R.WAV", "NOTES"}, "takes no NAME"},
                      DecodeLine{{"--decode", "R.WAV", "-o", "X.WAV"}, "does not take -o"},
                      DecodeLine{{"--decode", "R.WAV", "--wpm", "20"}, "does not take --wpm"},
                      DecodeLine{{"--decode", "R.WAV", "--format", "wav"}, "does not take --format"},
                      DecodeLine{{"--decode", "R.WAV", "--play"}, "takes only --tone, --print and the report's options"},
                      DecodeLine{{"--decode", "R.WAV", "--groups"}, "takes only --tone, --print and the report's options"},
                      DecodeLine{{"--decode", "R.WAV", "--tone", "100"}, "--tone 100: the pitch to look for must be from 200 to 2000 Hz"},
                      DecodeLine{{"--decode", "R.WAV", "--tone", "2500.5"}, "--tone 2500.5:"},
                      DecodeLine{{"--decode", "A.WAV", "--decode", "B.WAV"}, "given twice"},
                      DecodeLine{{"--decode", "K.events", "--score", "--json", "--expect", "CQ"}, nullptr},
                      DecodeLine{{"--decode", "K.events", "--score", "--expect-file", "L.key.txt"}, nullptr},
                      DecodeLine{{"--decode", "K.events", "--json"}, "--json goes with --score"},
                      DecodeLine{{"--decode", "K.events", "--expect", "CQ"}, "--expect goes with --score"},
                      DecodeLine{{"--decode", "K.events", "--expect-file", "K.txt"}, "--expect-file goes with --score"},
                      DecodeLine{{"--decode", "K.events", "--score", "--print"}, "does not take --print"},
                      DecodeLine{{"--decode", "K.events", "--score", "--expect", "A", "--expect-file", "B"},
                                 "give the text meant once"},
                      DecodeLine{{"--score", "NOTES"}, "--score goes with --decode FILE or --listen"},
                      DecodeLine{{"--decode", "K.events", "--score", "--farnsworth", "10"}, nullptr},
                      DecodeLine{{"--decode", "K.events", "--farnsworth", "10"},
                                 "--farnsworth with --decode sets the targets of the gaps: it goes with --score"},
                      DecodeLine{{"--decode", "K.events", "--score", "--farnsworth", "99"},
                                 "--farnsworth 99: the overall speed must be from 2 to 60 words per minute"},
                      DecodeLine{{"--listen"}, nullptr},
                      DecodeLine{{"--listen", "--source", "alsa_input.usb", "--tone", "600"}, nullptr},
                      DecodeLine{{"--listen", "--score", "--json", "--expect", "CQ"}, nullptr},
                      DecodeLine{{"--listen", "--print"}, nullptr},
                      DecodeLine{{"--listen", "--decode", "R.WAV"}, "--listen reads the sound server's recording: it does not take --decode"},
                      DecodeLine{{"--listen", "NOTES"}, "--listen reads the sound server's recording: it takes no NAME"},
                      DecodeLine{{"--listen", "-o", "X.WAV"}, "--listen reads a recording back and writes none: it does not take -o"},
                      DecodeLine{{"--listen", "--play"}, "--listen reads a recording back: it takes only --tone"},
                      DecodeLine{{"--listen", "--source", ""}, "--source needs the name of a source"},
                      DecodeLine{{"--source", "mic"}, "--source names where --listen listens"},
                      DecodeLine{{"--decode", "R.WAV", "--source", "mic"}, "--source names where --listen listens"},
                      DecodeLine{{"--listen", "--tone", "3000"}, "--tone 3000: the pitch to look for"},
                      DecodeLine{{"--wpm", "20", "--json", "NOTES"}, "--json goes with --score"}));

}  // namespace
}  // namespace morsemid
