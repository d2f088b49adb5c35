#include "convert/outputs/print/morse_print_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "core/error_stop.h"
#include "support/stop_from.h"
#include "support/timeline_notation.h"

namespace morsemid {
namespace {

using testing::Timeline;

std::string Printed(std::initializer_list<std::string_view> pieces) {
  std::ostringstream out;
  MorsePrintWriter writer(out);
  for (const std::string_view piece : pieces) writer.Write(Timeline(piece));
  writer.Finish();
  return out.str();
}

TEST(MorsePrintWriterTest, PrintsSignsBlanksAndWordStrokes) {
  struct Case {
    std::initializer_list<std::string_view> pieces;
    std::string printed;
  };
  const Case cases[] = {
      // Opening gap, A, closing gap: the silences around it print nothing.
      {{"l", ".e-", "l"}, ".-\n"},
      // PARIS PARIS, a sign and the gap after it to each write.
      {{"l",       ".e-e-e.", "l",   ".e-", "l",     ".e-e.", "l",   ".e.", "l",     ".e.e.", "w",
        ".e-e-e.", "l",       ".e-", "l",   ".e-e.", "l",     ".e.", "l",   ".e.e.", "l"},
       ".--. .- .-. .. ... / .--. .- .-. .. ...\n"},
      // A text that ends on a word gap, and one that begins with one.
      {{"l", "-e-", "w"}, "--\n"},
      {{"w", "-", "l", "."}, "- .\n"},
      // A gap after a sign and then a word gap: one stroke, not both.
      {{"l", ".", "lw", "-"}, ". / -\n"},
      {{"l", ".", "wl", "-"}, ". / -\n"},
      // Pieces cut anywhere print the same.
      {{"l.e", "-l-", "e.w.l"}, ".- -. / .\n"},
      // Nothing keyed: an empty line.
      {{"l"}, "\n"},
      {{}, "\n"},
  };
  for (const auto& [pieces, printed] : cases) {
    EXPECT_EQ(Printed(pieces), printed);
  }
}

// A stream buffer that refuses every byte with an error number, as a full
// disk or a closed pipe does.
class RefusingBuffer : public std::streambuf {
 public:
  explicit RefusingBuffer(int error_number) : error_number_(error_number) {}

 protected:
  int_type overflow(int_type) override {
    errno = error_number_;
    return traits_type::eof();
  }

 private:
  int error_number_;
};

TEST(MorsePrintWriterTest, AFailedWriteIsAnErrorStop) {
  const std::pair<int, std::string> cases[] = {{ENOSPC, "Disk full"}, {EIO, "Device I/O error"}};
  // (The stream stays failed: the run's end reports it.)
  for (const auto& [error_number, message] : cases) {
    SCOPED_TRACE(message);
    RefusingBuffer buffer(error_number);
    std::ostream out(&buffer);
    MorsePrintWriter writer(out);
    const ErrorStop stop = testing::StopFrom([&] {
      writer.Write(Timeline("l.e-l"));
      writer.Finish();
    });
    EXPECT_EQ(stop.message(), message);
    EXPECT_EQ(stop.where(), "while writing the standard output");
  }
}

}  // namespace
}  // namespace morsemid
