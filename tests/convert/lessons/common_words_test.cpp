#include "convert/lessons/common_words.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

TEST(CommonWordsTest, FiveHundredDistinctWordsInCapitals) {
  const auto words = CommonWords();
  EXPECT_EQ(words.size(), 500u);
  const std::set<std::string> distinct(words.begin(), words.end());
  EXPECT_EQ(distinct.size(), words.size());
  for (const std::string& word : words) {
    for (const char letter : word) ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << word;
  }
}

struct WordsCase {
  const char* text;
  Alphabet alphabet;
  std::vector<std::string> words;
};

// Marks around a word fall away, while an apostrophe or slash inside it stays. A text of nothing
// but marks gives an empty list, not an error.
TEST(CommonWordsTest, AWordListIsAnyTextPartedIntoWords) {
  const WordsCase cases[] = {
      {"one\ntwo\r\nthree\n", Alphabet::kStandard, {"ONE", "TWO", "THREE"}},
      {"\"Well,\" she said (twice).", Alphabet::kStandard, {"WELL", "SHE", "SAID", "TWICE"}},
      {"don't 73 QRP/P", Alphabet::kStandard, {"DON'T", "73", "QRP/P"}},
      {"#### ,,, \n", Alphabet::kStandard, {}},
      {"<SK> über", Alphabet::kExtended, {"<SK>", "ÜBER"}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WordsOf(c.text, c.alphabet, std::nullopt), c.words);
  }
}

// The literal is split after \x81 because b and e are hex digits and would be read as part of the
// escape.
TEST(CommonWordsTest, AWordListInCodePage437) {
  // 0x81 is ü in code page 437, and no valid UTF-8.
  EXPECT_EQ(WordsOf("\x81" "ber", Alphabet::kExtended, std::nullopt),
            (std::vector<std::string>{"ÜBER"}));
}

using WordListFileTest = testing::TempDirTest;

// Writes `bytes` into a pipe from a thread of its own and gives the path
// that opens its reading end, as a shell's <(command) does.
class PipeWriter {
 public:
  explicit PipeWriter(std::string bytes) {
    EXPECT_EQ(pipe(ends_), 0);
    writer_ = std::thread([this, bytes = std::move(bytes)] {
      // A reader that stops early makes the write fail, not the test end.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = write(ends_[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      close(ends_[1]);
    });
  }
  ~PipeWriter() {
    writer_.join();
    close(ends_[0]);
  }
  std::string path() const { return "/dev/fd/" + std::to_string(ends_[0]); }

 private:
  int ends_[2] = {-1, -1};
  std::thread writer_;
};

TEST_F(WordListFileTest, AFileOrAPipeReadOnce) {
  WriteFile("list.txt", "alpha\nbravo charlie\n");
  const std::vector<std::string> words = {"ALPHA", "BRAVO", "CHARLIE"};
  EXPECT_EQ(ReadWordList("list.txt", Alphabet::kStandard, std::nullopt).words, words);
  PipeWriter pipe("alpha\nbravo charlie\n");
  const WordList list = ReadWordList(pipe.path(), Alphabet::kStandard, std::nullopt);
  EXPECT_EQ(list.words, words);
  EXPECT_FALSE(list.too_long);
}

// A word cut by the pieces the list is read in is one word all the same,
// whatever the piece's size; the encoding is told from the whole list.
TEST_F(WordListFileTest, WordsAcrossThePieces) {
  std::string text;
  std::vector<std::string> words;
  for (int i = 0; i < 40000; ++i) {
    const std::string word = std::string("W").append(std::to_string(i)) + (i % 7 == 0 ? "\xc3\xa9" : "");
    text += word + (i % 3 == 0 ? "\n" : " ");
    words.push_back(i % 7 == 0 ? std::string("W").append(std::to_string(i)) + "\xc3\x89" : word);
  }
  WriteFile("long.txt", text);
  EXPECT_EQ(ReadWordList("long.txt", Alphabet::kExtended, std::nullopt).words, words);
}

// 64 MiB is the most a list holds: one byte more is refused, from a file's
// size or a pipe's bytes.
TEST_F(WordListFileTest, AtMost64MiB) {
  for (const std::size_t size : {kMaxWordListBytes, kMaxWordListBytes + 1}) {
    SCOPED_TRACE(size);
    const bool too_long = size > kMaxWordListBytes;
    {
      const int fd = open("big.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size - 3)), 0);
      ASSERT_EQ(pwrite(fd, "QRZ", 3, static_cast<off_t>(size - 3)), 3);
      close(fd);
    }
    const WordList from_file = ReadWordList("big.txt", Alphabet::kStandard, std::nullopt);
    EXPECT_EQ(from_file.too_long, too_long);
    EXPECT_EQ(from_file.words, too_long ? std::vector<std::string>{} : std::vector<std::string>{"QRZ"});
    std::string bytes(size - 3, '#');
    bytes += "QRZ";
    PipeWriter pipe(std::move(bytes));
    const WordList from_pipe = ReadWordList(pipe.path(), Alphabet::kStandard, std::nullopt);
    EXPECT_EQ(from_pipe.too_long, too_long);
    EXPECT_EQ(from_pipe.words, from_file.words);
  }
}

}  // namespace
}  // namespace morsemid
