/*
 * Builds lessons of Morse contacts through MakeLesson and checks their text against the shape each
 * kind of contact has. Each group of a lesson is one contact with one over a line, so the tests
 * cut it with Lines, match single overs with regular expressions and carry captured calls, serials
 * or parks into the next check. Fixed seeds keep the drawn contacts the same. The test of minutes
 * measures the keyed length of the text instead.
 */
#include "convert/lessons/qso/qso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/lessons/callsigns.h"
#include "convert/lessons/kinds/qso_lessons.h"
#include "convert/lessons/lesson.h"
#include "convert/morse/morse_keying.h"
#include "convert/timing/keying_speed.h"
#include "support/timeline_record.h"

namespace morsemid {
namespace {

// The extended alphabet is set because prosigns such as <SK>, which a ragchew ends with, have no
// code in the standard one.
LessonRequest Qsos(QsoKind kind, int count, std::uint64_t seed) {
  LessonRequest request;
  request.kind = &QsoLessons();
  request.qso = kind;
  request.count = count;
  request.seed = seed;
  request.alphabet = Alphabet::kExtended;
  return request;
}

// A line break at the very end adds no empty line, since getline then has nothing left to read,
// and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `call` starts with a prefix of `country` in the prefix table.
bool CallOf(const std::string& call, const std::string& country) {
  for (const CallsignPrefix& row : CallsignPrefixes()) {
    // A call shorter than the prefix compares unequal, as compare clamps the length to what is
    // there. A mismatch goes on to the next row, so one matching prefix is enough.
    if (row.country == country && call.compare(0, row.prefix.size(), row.prefix) == 0) return true;
  }
  return false;
}

TEST(QsoTest, ContestQsosHaveExchangesWithSerialsCountingUp) {
  const Lesson lesson = MakeLesson(Qsos(QsoKind::kContest, 5, 1), StandardTiming(25));
  ASSERT_EQ(lesson.groups.size(), 5u);
  EXPECT_EQ(lesson.name, "QSO CONTEST");
  const std::regex sent(R"(^(\S+) 5NN ([0-9T]{3})$)");
  const std::regex received(R"(^TU 5NN ([0-9T]{3})$)");
  for (std::size_t i = 0; i < lesson.groups.size(); ++i) {
    const std::vector<std::string> overs = Lines(lesson.groups[i]);
    ASSERT_EQ(overs.size(), 5u) << lesson.groups[i];
    EXPECT_EQ(overs[0].rfind("CQ TEST ", 0), 0u) << overs[0];
    std::smatch match;
    ASSERT_TRUE(std::regex_match(overs[2], match, sent)) << overs[2];
    EXPECT_EQ(match[1], overs[1]) << "the exchange goes to the caller";
    std::string serial = match[2];
    // A zero may be sent as T, so TT1 becomes 001 and reads as 1; stoi would throw on a leading T.
    for (char& c : serial) c = c == 'T' ? '0' : c;
    EXPECT_EQ(std::stoi(serial), static_cast<int>(i) + 1);
    // The serial that comes back is checked for its form, not its value.
    EXPECT_TRUE(std::regex_match(overs[3], received)) << overs[3];
  }
  // The same seed, the same QSOs; another seed, others.
  EXPECT_EQ(MakeLesson(Qsos(QsoKind::kContest, 5, 1), StandardTiming(25)).Text(), lesson.Text());
  EXPECT_NE(MakeLesson(Qsos(QsoKind::kContest, 5, 2), StandardTiming(25)).Text(), lesson.Text());
}

TEST(QsoTest, RagchewsHaveRstNameAndQthInTheCallsCountry) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    const Lesson lesson = MakeLesson(Qsos(QsoKind::kRagchew, 3, seed), StandardTiming(20));
    for (const std::string& qso : lesson.groups) {
      const std::vector<std::string> overs = Lines(qso);
      ASSERT_EQ(overs.size(), 6u) << qso;
      // The second and third overs give RST, name and QTH, the station's
      // own QTH in the country of its call; the QSO ends with <SK>.
      const std::regex report(R"(^(\S+) DE (\S+) .*RST ([1-5][1-9][1-9]) .*NAME ([A-Z]+) .*QTH ([A-Z]+) .*)");
      // Indexes 2 and 3 are the third and fourth of the six lines. In each, match[2] is the call
      // after DE, the sender, and match[5] the word that QthCountry looks up.
      for (const int over : {2, 3}) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(overs[static_cast<std::size_t>(over)], match, report)) << overs[static_cast<std::size_t>(over)];
        const std::optional<std::string> country = QthCountry(match[5].str());
        ASSERT_TRUE(country.has_value()) << match[5];
        EXPECT_TRUE(CallOf(match[2], *country)) << match[2] << " sends from " << *country;
      }
      EXPECT_NE(overs[4].find("<SK>"), std::string::npos);
      EXPECT_NE(qso.find("RIG "), std::string::npos);
      EXPECT_NE(qso.find("ANT "), std::string::npos);
      EXPECT_NE(qso.find("WX "), std::string::npos);
    }
  }
}

TEST(QsoTest, PotaQsosAreOneActivationInOnePark) {
  const Lesson lesson = MakeLesson(Qsos(QsoKind::kPota, 4, 9), StandardTiming(20));
  ASSERT_EQ(lesson.groups.size(), 4u);
  // The \2 repeats the captured park reference, so K-1234 K-1234 matches and K-1234 K-1235 does
  // not.
  const std::regex park(R"(^(\S+) G[MAE] TU UR 5NN 5NN ([A-Z]+-[0-9]{4}) \2 BK$)");
  std::string first_park;
  for (const std::string& qso : lesson.groups) {
    const std::vector<std::string> overs = Lines(qso);
    ASSERT_EQ(overs.size(), 5u) << qso;
    EXPECT_EQ(overs[0].rfind("CQ POTA", 0), 0u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(overs[2], match, park)) << overs[2];
    if (first_park.empty()) first_park = match[2];
    EXPECT_EQ(match[2], first_park) << "one activation, one park";
  }
}

TEST(QsoTest, ALessonOfMinutesLastsThemWithinOneQso) {
  // Its words, the gaps between them and between its overs, its prosigns:
  // a lesson of minutes counts them as the keyer lays them down.
  const Timing timing = TimingFor(KeyingSpeed{25, 15, 2});
  const double unit_seconds = static_cast<double>(timing.unit_microseconds) / 1e6;
  for (const QsoKind kind : {QsoKind::kRagchew, QsoKind::kContest, QsoKind::kPota}) {
    LessonRequest request = Qsos(kind, 1, 5);
    // With the count cleared, the minutes decide how many contacts the lesson gets.
    request.count.reset();
    request.minutes = 20;
    const Lesson lesson = MakeLesson(request, timing);
    ASSERT_GT(lesson.groups.size(), 1u) << QsoKindName(kind);
    const double seconds = testing::KeyedUnits(lesson.Text(), timing, Alphabet::kExtended) * unit_seconds;
    // The last contact is added once more and the two lengths subtracted, so the measure of one
    // contact includes the gap that parts it from the one before.
    Lesson one_more = lesson;
    one_more.groups.push_back(lesson.groups.back());
    const double qso_seconds = (testing::KeyedUnits(one_more.Text(), timing, Alphabet::kExtended) -
                                testing::KeyedUnits(lesson.Text(), timing, Alphabet::kExtended)) *
                               unit_seconds;
    // The lesson may miss 1200 seconds on either side, but by no more than that one contact.
    EXPECT_LE(std::abs(seconds - 20 * 60), qso_seconds) << QsoKindName(kind);
  }
}

TEST(QsoTest, KindsByName) {
  EXPECT_EQ(QsoKindNamed("ragchew"), QsoKind::kRagchew);
  EXPECT_EQ(QsoKindNamed("contest"), QsoKind::kContest);
  EXPECT_EQ(QsoKindNamed("pota"), QsoKind::kPota);
  // Names match by exact case, and an empty name gives no kind instead of a default.
  EXPECT_FALSE(QsoKindNamed("Contest").has_value());
  EXPECT_FALSE(QsoKindNamed("").has_value());
}

}  // namespace
}  // namespace morsemid
