#include "app/batch/lesson_echo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace morsemid {
namespace {

// What stands on the output after each sign is heard, and at the end.
TEST(LessonEchoTest, EachGroupOnceItHasSoundedThenTheKey) {
  const struct {
    bool hidden;
    std::vector<const char*> signs;
    std::vector<const char*> shown_after_each;
    const char* at_the_end;
  } cases[] = {
      {false, {"K", "M", " ", "R", "S", " ", "E"}, {"", "", "KM", "KM", "KM", "KM RS", "KM RS"},
       "KM RS E\nKM\nRS\nE\n"},
      // A prosign is one sign of its group; a blank at the very start or
      // twice over shows nothing more.
      {false, {" ", "<AR>", "A", " ", " "}, {"", "", "", "<AR>A", "<AR>A"}, "<AR>A\nKM\nRS\nE\n"},
      {true, {"K", "M", " ", "R", "S"}, {"", "", "", "", ""}, "KM\nRS\nE\n"},
  };
  for (const auto& with : cases) {
    std::ostringstream out;
    LessonEcho echo(out, with.hidden);
    for (std::size_t i = 0; i < with.signs.size(); ++i) {
      echo.Keyed(with.signs[i]);
      EXPECT_EQ(out.str(), with.shown_after_each[i]) << i;
    }
    echo.Finish("KM\nRS\nE\n");
    EXPECT_EQ(out.str(), with.at_the_end);
  }
}

}  // namespace
}  // namespace morsemid
