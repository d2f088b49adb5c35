/*
 * Turns a text file of timed key moves into calls on a sink. ReadKeyEvents cuts the bytes into
 * lines, and EventLines checks each line and passes its event on at once, so the sink may already
 * hold earlier events when a later line is refused. The sink is finished only after the whole file
 * has been accepted.
 */
#include "convert/decode/input/key_event_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

#include "core/error_stop.h"

namespace morsemid {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Reads one line's event, or says what is wrong with it.
class EventLines {
 public:
  EventLines(std::string where, KeyEventSink& sink) : where_(std::move(where)), sink_(sink) {}

  // Counts blank and comment lines too, so that the number in a message matches the line in the
  // file.
  void Take(std::string_view line) {
    ++number_;
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return;
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) Refuse("needs a time and 'down' or 'up'");
    const std::string_view time = line.substr(0, blank);
    const std::string_view move = Trimmed(line.substr(blank));
    double seconds = 0;
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    // The end check refuses a number with something after it, such as "1.5s". The finite check is
    // needed because from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end != time.data() + time.size() || !std::isfinite(seconds) || seconds < 0) {
      Refuse("the time must be a number of seconds from 0, not '" + std::string(time) + "'");
    }
    if (move != "down" && move != "up") Refuse("the key goes 'down' or 'up', not '" + std::string(move) + "'");
    // Equal times pass: after 2.0, another 2.0 is taken and 1.9 is refused.
    if (seconds < last_) Refuse("the time goes back, from " + std::to_string(last_) + " seconds");
    last_ = seconds;
    sink_.Key({seconds, move == "down"});
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    throw ErrorStop("Line " + std::to_string(number_) + ": " + what, where_);
  }

 private:
  std::string where_;
  KeyEventSink& sink_;
  std::size_t number_ = 0;
  double last_ = 0;
};

// Owns the open file, so it is closed also when a refused line throws out of the reading loop.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsKeyEventFile(std::string_view name) {
  constexpr std::string_view kExtension = ".events";
  // A bare ".events" is refused for having no name before the extension, and the check keeps the
  // subtraction below from wrapping round on shorter names.
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail = name.substr(name.size() - kExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != kExtension[i]) return false;
  }
  return true;
}

void ReadKeyEvents(const std::string& path, KeyEventSink& sink) {
  const std::string where = "while reading " + path;
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw ErrorStopFromErrno(errno, where);
  EventLines lines(where, sink);
  std::string line;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before it got anything, so it is tried again.
      if (errno == EINTR) continue;
      throw ErrorStopFromErrno(errno, where);
    }
    if (got == 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        lines.Take(line);
        line.clear();
      } else if (line.size() == kLongestEventLine) {
        // Exactly 1024 bytes still fit; the next byte, unless it is a newline, ends up here.
        lines.Take("");  // counts the line for the message
        lines.Refuse("longer than " + std::to_string(kLongestEventLine) + " bytes");
      } else {
        line += buffer[i];
      }
    }
  }
  // The last line may lack its newline.
  if (!line.empty()) lines.Take(line);
  sink.Finish();
}

}  // namespace morsemid
