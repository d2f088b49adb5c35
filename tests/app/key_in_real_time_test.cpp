#include "app/copy/key_in_real_time.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "convert/keying_speed.h"
#include "convert/morse_keying.h"

namespace morsemid {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A clock that stands still but for the waits, which it passes at once.
struct FakeClock {
  steady_clock::time_point start{std::chrono::hours(1)};
  steady_clock::time_point current = start;
  RealTimeClock clock() {
    return {[this] { return current; }, [this](steady_clock::time_point until) {
              if (until > current) current = until;
            }};
  }
  milliseconds elapsed() const {
    return std::chrono::round<milliseconds>(current - start);
  }
};

// Each sign as it is echoed, with the time it was told.
class Instants : public ConversionListener {
 public:
  explicit Instants(const FakeClock& clock) : clock_(clock) {}
  void Keyed(std::string_view sign) override { heard.emplace_back(sign, clock_.elapsed().count()); }
  std::vector<std::pair<std::string, long>> heard;

 private:
  const FakeClock& clock_;
};

TEST(RealTimeWriterTest, EachSignIsToldOnceItsTimeHasPassed) {
  FakeClock fake;
  RealTimeWriter writer(StandardTiming(20), fake.clock());  // a unit is 60 ms
  Instants instants(fake);
  KeyText("PARIS PARIS", writer, instants);
  // The opening gap of 3 units; P .--. is 11 units, then a letter gap of 3
  // before A .- of 5, R .-. of 7 ...; a word gap of 7 before the blank is
  // told.
  const std::vector<std::pair<std::string, long>> expected = {
      {"P", 14 * 60}, {"A", 22 * 60}, {"R", 32 * 60}, {"I", 38 * 60}, {"S", 46 * 60},
      {" ", 53 * 60}, {"P", 64 * 60}, {"A", 72 * 60}, {"R", 82 * 60}, {"I", 88 * 60},
      {"S", 96 * 60}};
  EXPECT_EQ(instants.heard, expected);
  // The whole timeline is waited out, the last gap too.
  EXPECT_EQ(fake.elapsed().count(), 99 * 60);
  EXPECT_NEAR(writer.seconds(), 99 * 0.060, 1e-9);
}

TEST(RealTimeWriterTest, StretchedGapsAreMeasuredFromTheStart) {
  // Farnsworth's gaps are fractions of a unit: each wait is reckoned from
  // the start, so no rounding of one piece shifts the next.
  FakeClock fake;
  const Timing timing = TimingFor(KeyingSpeed{18, 5, 0});
  RealTimeWriter writer(timing, fake.clock());
  Instants instants(fake);
  KeyText("EEEEE EEEEE EEEEE", writer, instants);
  const auto exact = std::chrono::duration_cast<steady_clock::duration>(
      std::chrono::duration<double>(writer.seconds()));
  EXPECT_EQ(fake.current - fake.start, exact);
  for (std::size_t i = 1; i < instants.heard.size(); ++i) {
    EXPECT_LT(instants.heard[i - 1].second, instants.heard[i].second) << i;
  }
}

TEST(RealTimeWriterTest, WritesNothing) {
  FakeClock fake;
  RealTimeWriter writer(StandardTiming(20), fake.clock());
  ConversionListener nobody;
  KeyText("SOS", writer, nobody);
  const OutputFigures figures = writer.Finish();
  EXPECT_EQ(figures.bytes, 0u);
  EXPECT_FALSE(figures.audio.has_value());
}

}  // namespace
}  // namespace morsemid
