#include "convert/files/file_clash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace morsemid {
namespace {

using FileClashTest = testing::TempDirTest;

// Two names of one run, the first written: whether they are one file, as
// files and not as strings, existing or not yet.
TEST_F(FileClashTest, TheSameFileByAnyName) {
  WriteFile("q.mid", "midi");
  WriteFile("other.mid", "midi");
  WriteFile("list.txt", "words");
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("q.mid", "link.mid");
  std::filesystem::create_symlink("new.mid", "dangling");
  std::filesystem::create_symlink("..", "sub/up");
  std::filesystem::create_hard_link("list.txt", "hard.txt");
  const std::string here = dir().string();
  const struct {
    const char* first;
    std::string second;
    bool clash;
  } cases[] = {
      {"q.mid", "q.mid", true},
      {"q.mid", "./q.mid", true},
      {"q.mid", here + "/q.mid", true},
      {"q.mid", "link.mid", true},
      {"q.mid", "sub/../q.mid", true},
      {"q.mid", "sub/up/q.mid", true},
      {"q.mid", "other.mid", false},
      {"list.txt", "hard.txt", true},
      // Not there yet: the same folder and name, a link to it too.
      {"new.mid", "./new.mid", true},
      {"new.mid", "dangling", true},
      {"new.mid", "sub/up/new.mid", true},
      {"new.mid", "NEW.MID", false},
      {"new.mid", "sub/new.mid", false},
      // A device is written straight: no file of the run.
      {"/dev/null", "/dev/null", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    const std::vector<RunFile> files = {{"-o " + std::string(c.first), c.first, true},
                                        {"--word-list " + c.second, c.second, false}};
    if (c.clash) {
      try {
        CheckNoClash(files);
        ADD_FAILURE() << "no clash";
      } catch (const FileClash& clash) {
        EXPECT_EQ(std::string(clash.what()), "-o " + std::string(c.first) + " and --word-list " +
                                                 c.second + " are the same file: nothing was written");
      }
    } else {
      EXPECT_NO_THROW(CheckNoClash(files));
    }
  }
}

// Files that are only read may be one; a clash needs a file written, and
// names the first two that clash.
TEST_F(FileClashTest, OnlyAFileWrittenClashes) {
  WriteFile("list.txt", "words");
  EXPECT_NO_THROW(CheckNoClash(std::vector<RunFile>{{"the text list.txt", "list.txt", false},
                                                    {"--word-list ./list.txt", "./list.txt", false}}));
  const std::vector<RunFile> three = {{"-o a.mid", "a.mid", true},
                                      {"the captions a.srt", "a.srt", true},
                                      {"--key ./a.srt", "./a.srt", true}};
  try {
    CheckNoClash(three);
    ADD_FAILURE() << "no clash";
  } catch (const FileClash& clash) {
    EXPECT_EQ(std::string(clash.what()),
              "the captions a.srt and --key ./a.srt are the same file: nothing was written");
  }
}

}  // namespace
}  // namespace morsemid
