#include "convert/word_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/timeline_record.h"

namespace morsemid {
namespace {

using testing::RecordingListener;
using testing::RecordingWriter;

// A track that notes what reaches it in one log with the writer's and the
// listener's entries.
class NotingTrack : public WordTrack {
 public:
  NotingTrack(TimelineWriter& next, ConversionListener& listener, std::string& log)
      : WordTrack(next, listener), log_(log) {}

 private:
  void SignKeyed(std::string_view sign) override { log_ += "sign " + std::string(sign) + ";"; }
  void WordEnded() override { log_ += "word;"; }

  std::string& log_;
};

// Every stretch and every call goes on unchanged; the track hears of each
// sign and each word's end after the listener has.
TEST(WordTrackTest, PassesEverythingOnAndHearsEachSignAfterTheListener) {
  RecordingWriter writer;
  RecordingListener listener;
  std::string log;
  writer.log = &log;
  listener.log = &log;
  NotingTrack track(writer, listener, log);

  track.TextRead();
  const Stretch marks[] = {Stretch::kDot, Stretch::kElementGap, Stretch::kDash};
  track.Write(marks);
  track.Keyed("A");
  const Stretch gap[] = {Stretch::kWordGap};
  track.Write(gap);
  track.Keyed(" ");
  track.Keyed("<AR>");
  track.TextKeyed();

  EXPECT_EQ(writer.symbols(), ".^-|");
  EXPECT_EQ(listener.echo, "A <AR>");
  EXPECT_EQ(listener.events, "read;keyed;");
  EXPECT_EQ(log, ".^-/[A]sign A;|/[ ]word;[<AR>]sign <AR>;");
}

}  // namespace
}  // namespace morsemid
