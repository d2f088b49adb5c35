#include "convert/chapters/book_conversion.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_stop.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

// Notes what the conversion tells of the chapters.
class ChapterLog : public ConversionListener {
 public:
  bool HearsSigns() const override { return false; }
  void Chapter(int number, int count) override {
    log += "chapter " + std::to_string(number) + "/" + std::to_string(count) + ";";
  }
  void TextKeyed() override { log += "keyed;"; }
  std::string log;
};

class BookConversionTest : public testing::TempDirTest {
 protected:
  ConversionRequest Book(const std::string& output) {
    ConversionRequest request;
    request.input_name = "BOOK.TXT";
    request.output_name = output;
    request.output_named = true;
    request.wpm = 20;
    std::string why;
    ChapterRule rule;
    rule.heading = ChapterHeading::Compile("^CHAPTER", why);
    request.chapters = rule;
    return request;
  }
};

TEST_F(BookConversionTest, EachChapterIsARunOfItsOwnThenThePlaylist) {
  WriteFile("BOOK.TXT", "CHAPTER ONE\nE E\nCHAPTER TWO\nT T\n");
  ChapterLog listener;
  std::vector<std::string> written;
  const BookResult book = ConvertBook(Book("b.mid"), listener, [&](const ConversionResult& result, int n, int count) {
    written.push_back(result.output_path + " " + std::to_string(n) + "/" + std::to_string(count));
    // Each chapter is in place when it is told of, the playlist not yet.
    EXPECT_TRUE(Exists(result.output_path));
    EXPECT_FALSE(Exists("b.m3u"));
  });
  EXPECT_EQ(listener.log, "chapter 1/2;keyed;chapter 2/2;keyed;");
  EXPECT_EQ(written, (std::vector<std::string>{"b-001.mid 1/2", "b-002.mid 2/2"}));
  EXPECT_EQ(book.chapters, 2);
  EXPECT_EQ(book.playlist_path, "b.m3u");
  EXPECT_FALSE(book.no_heading_found);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BOOK.TXT", "b-001.mid", "b-002.mid", "b.m3u"}));
  const std::string playlist = ReadFile("b.m3u");
  EXPECT_TRUE(playlist.starts_with("#EXTM3U\n#EXTINF:")) << playlist;
  EXPECT_NE(playlist.find(",CHAPTER ONE\nb-001.mid\n#EXTINF:"), std::string::npos) << playlist;
  EXPECT_TRUE(playlist.ends_with(",CHAPTER TWO\nb-002.mid\n")) << playlist;
  // A chapter is the MIDI file of its text alone.
  WriteFile("ONE.TXT", "CHAPTER ONE\nE E\n");
  ConversionRequest one = Book("one.mid");
  one.chapters.reset();
  one.input_name = "ONE.TXT";
  one.title = "CHAPTER ONE";
  ConvertFile(one, listener);
  EXPECT_EQ(ReadFile("b-001.mid"), ReadFile("one.mid"));
}

// A later chapter that cannot be written stops the book: the chapters
// before it stay in place, and no playlist is written.
TEST_F(BookConversionTest, ALaterChapterThatFailsKeepsTheEarlierOnes) {
  WriteFile("BOOK.TXT", "CHAPTER ONE\nE\nCHAPTER TWO\nT\nCHAPTER THREE\nI\n");
  ASSERT_EQ(mkdir("b-002.mid", 0755), 0);
  ChapterLog listener;
  EXPECT_THROW(ConvertBook(Book("b.mid"), listener, {}), ErrorStop);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BOOK.TXT", "b-001.mid", "b-002.mid"}));
}

// The names of the book are checked before anything is written.
TEST_F(BookConversionTest, ANameThatIsTheTextWritesNothing) {
  WriteFile("b-002.TXT", "CHAPTER ONE\nE\nCHAPTER TWO\nT\n");
  ConversionRequest request = Book("b.TXT");
  request.input_name = "b-002.TXT";
  ChapterLog listener;
  EXPECT_THROW(ConvertBook(request, listener, {}), FileClash);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b-002.TXT"}));
}

}  // namespace
}  // namespace morsemid
