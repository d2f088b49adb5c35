#include "convert/morse/repeated_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morsemid {
namespace {

// Each word keyed the times asked, blanks between, however the text is
// cut into pieces: a word cut between two is given out once it is whole.
TEST(RepeatedWordsTest, EachWordItsTimesWhereverThePiecesEnd) {
  const struct {
    int times;
    std::vector<std::string> pieces;
    std::string keyed;
  } cases[] = {
      {1, {"CQ DE K1ABC"}, "CQ DE K1ABC"},
      {2, {"CQ DE K1ABC"}, "CQ CQ DE DE K1ABC K1ABC"},
      {3, {"73"}, "73 73 73"},
      {2, {"C", "Q D", "E"}, "CQ CQ DE DE"},
      {2, {"CQ ", "", " DE"}, "CQ CQ  DE DE"},  // a run of blanks stays
      {2, {" CQ "}, " CQ CQ "},
      {5, {"<AR>"}, "<AR> <AR> <AR> <AR> <AR>"},
      {2, {"ÄÖ É"}, "ÄÖ ÄÖ É É"},
      {2, {}, ""},
  };
  for (const auto& c : cases) {
    RepeatedWords repeated(c.times);
    std::string keyed;
    for (const std::string& piece : c.pieces) keyed += repeated.Next(piece);
    keyed += repeated.Rest();
    EXPECT_EQ(keyed, c.keyed) << c.times << " times";
  }
}

}  // namespace
}  // namespace morsemid
