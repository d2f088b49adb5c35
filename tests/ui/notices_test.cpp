#include "ui/notices.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace morsemid {
namespace {

using testing::Columns;

TEST(CompletionNoticeTest, GreyBarWithTheNoticeOnRowTwentyFive) {
  Screen screen;
  screen.MoveCursor(24, 1);
  screen.PrintText("last row of the echo");
  ShowCompletionNotice(screen);
  EXPECT_EQ(screen.RowText(25),
            std::string(29, ' ') + "  Creato File.MID  " + std::string(32, ' '));
  for (int column = 1; column <= 80; ++column) {
    const Cell& cell = screen.At(25, column);
    const bool notice = column >= 30 && column <= 48;
    EXPECT_EQ(cell.foreground, notice ? 11 : 0) << column;
    EXPECT_EQ(cell.background, notice ? 0 : 7) << column;
  }
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(screen.RowText(24).substr(0, 20), "last row of the echo");
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

TEST(CompletionNoticeTest, NamesTheExtensionOfTheFileWritten) {
  Screen screen;
  ShowCompletionNotice(screen, "MP3");
  EXPECT_EQ(Columns(screen, 25, 30, 48), "  Creato File.MP3  ");
}

TEST(NoFilesNoticeTest, BlinkingBoxWithTheMessage) {
  Screen screen;
  ShowNoFilesNotice(screen);
  EXPECT_EQ(Columns(screen, 9, 30, 49), "┌──────────────────┐");
  EXPECT_EQ(Columns(screen, 10, 30, 49), "│ Nessun  file.TXT │");
  EXPECT_EQ(Columns(screen, 11, 30, 49), "└──────────────────┘");
  EXPECT_EQ(screen.At(9, 30).foreground, 23);
  EXPECT_EQ(screen.At(10, 31).foreground, 14);
  EXPECT_EQ(screen.Foreground(), 7);
}

TEST(ErrorStopMessageTest, MessageAfterALineEndThenThePrompt) {
  Screen screen;
  screen.MoveCursor(6, 10);
  ShowErrorStopMessage(screen, "Disk full while writing NOTES.MID");
  EXPECT_EQ(screen.RowUtf8(7).substr(0, 33), "Disk full while writing NOTES.MID");
  EXPECT_EQ(screen.RowUtf8(9).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(screen.CursorRow(), 9);
}

}  // namespace
}  // namespace morsemid
