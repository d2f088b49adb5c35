/*
 * Tests that a text is handed out in pieces of bounded size, can be read again after a rewind, and
 * is held to its size limits both on opening and while being read. ReadAll drains a stream and
 * checks the bounds on the way, and ExpectSizeStop drains one through it to catch the stop. Files
 * are rewritten after a stream has opened them, which is how the later check is reached.
 */
#include "convert/text/text_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/error_stop.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

class TextStreamTest : public testing::TempDirTest {
 protected:
  static FileDescriptor Open(const char* name) { return FileDescriptor(open(name, O_RDONLY | O_CLOEXEC)); }

  static std::string ReadAll(TextStream& stream) {
    std::string all;
    // An empty piece marks the end of the text, so a stream may not yield one earlier.
    for (std::string_view piece = stream.Next(); !piece.empty(); piece = stream.Next()) {
      EXPECT_LE(piece.size(), TextStream::kPieceBytes);
      EXPECT_LE(stream.buffer_bytes(), TextStream::kPieceBytes + 64);
      all += piece;
    }
    return all;
  }

  static void ExpectSizeStop(TextStream& stream, const std::string& why) {
    try {
      ReadAll(stream);
      ADD_FAILURE() << "no error stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(stop.message(), "Illegal function call");
      EXPECT_EQ(stop.where(), why);
    }
  }
};

TEST_F(TextStreamTest, ReadsAManyMegabyteTextInPiecesOfOneBuffer) {
  std::string text;
  for (int i = 0; text.size() < 5'000'000; ++i) text += "line " + std::to_string(i) + " \xC3\xA9\r\n";
  WriteFile("LONG.TXT", text);
  TextStream stream(Open("LONG.TXT"), "LONG.TXT");
  EXPECT_EQ(stream.size(), text.size());
  EXPECT_EQ(ReadAll(stream), text);
  EXPECT_EQ(stream.done(), text.size());
  stream.Rewind();
  EXPECT_EQ(stream.done(), 0u);
  EXPECT_EQ(ReadAll(stream), text);
}

TEST_F(TextStreamTest, SizeMustBeOneByteToTheLimit) {
  WriteFile("EMPTY.TXT", "");
  try {
    TextStream stream(Open("EMPTY.TXT"), "EMPTY.TXT");
    ADD_FAILURE() << "an empty text was opened";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(stop.where(), "while reading EMPTY.TXT (a text holds 1 to 1073741824 bytes)");
  }
  // A sparse file one byte past 1 GiB: refused from its size, unread.
  {
    const FileDescriptor big(open("BIG.TXT", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(ftruncate(big.get(), static_cast<off_t>(kMaxLongTextBytes + 1)), 0);
  }
  EXPECT_THROW(TextStream(Open("BIG.TXT"), "BIG.TXT"), ErrorStop);
  {
    // Without O_CREAT this shortens the same file by one byte, to the limit itself, which must be
    // accepted.
    const FileDescriptor big(open("BIG.TXT", O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(ftruncate(big.get(), static_cast<off_t>(kMaxLongTextBytes)), 0);
  }
  EXPECT_EQ(TextStream(Open("BIG.TXT"), "BIG.TXT").size(), kMaxLongTextBytes);
}

TEST_F(TextStreamTest, ATextThatGrowsPastTheLimitOrEmptiesWhileReadIsStopped) {
  WriteFile("GROWS.TXT", std::string(100, 'e'));
  // 100 bytes pass the opening check against 150, so the stop can only come from reading the 200
  // bytes written afterwards.
  TextStream grows(Open("GROWS.TXT"), "GROWS.TXT", 150);
  WriteFile("GROWS.TXT", std::string(200, 'e'));
  ExpectSizeStop(grows, "while reading GROWS.TXT (a text holds 1 to 150 bytes)");

  WriteFile("EMPTIES.TXT", "e");
  TextStream empties(Open("EMPTIES.TXT"), "EMPTIES.TXT", 150);
  // An emptied file must raise the stop, not yield an empty piece, which ReadAll would take for a
  // normal end.
  WriteFile("EMPTIES.TXT", "");
  ExpectSizeStop(empties, "while reading EMPTIES.TXT (a text holds 1 to 150 bytes)");
}

}  // namespace
}  // namespace morsemid
