#include "convert/decode/keying/key_input.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "convert/decode/keying/evdev_library.h"
#include "core/error_stop.h"
#include "core/printable.h"

namespace morsemid {
namespace {

// The lever a key code moves, for the wiring; or nothing.
bool LeverOf(const KeyWiring& wiring, unsigned code, Lever& lever) {
  if (!wiring.paddle) {
    lever = Lever::kStraight;
    return code == static_cast<unsigned>(wiring.key_code);
  }
  if (code == kDitKeyCode) lever = Lever::kDit;
  else if (code == kDahKeyCode) lever = Lever::kDah;
  else return false;
  return true;
}

void AddKeyEvent(const KeyWiring& wiring, const input_event& event, std::vector<LeverMove>& moves) {
  Lever lever = Lever::kStraight;
  // A key held repeats (value 2): no move.
  if (event.type != EV_KEY || event.value == 2 || !LeverOf(wiring, event.code, lever)) return;
  moves.push_back({lever, event.value != 0,
                   static_cast<double>(event.input_event_sec) + static_cast<double>(event.input_event_usec) / 1e6});
}

// The kernel's input event records from a pipe: whole records as they come.
class EventRecords : public KeyInput {
 public:
  EventRecords(int fd, KeyWiring wiring) : fd_(fd), wiring_(wiring) {}
  ~EventRecords() override { close(fd_); }
  int fd() const override { return fd_; }
  bool ended() const override { return ended_; }
  void Take(std::vector<LeverMove>& moves) override {
    char buffer[64 * sizeof(input_event)];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // A pipe that never had a writer reads as ended too: only one that
      // gave records has ended.
      if (got == 0 && had_records_) ended_ = true;
      if (got <= 0) return;  // nothing more now, or the writer gone
      had_records_ = true;
      pending_.append(buffer, static_cast<std::size_t>(got));
      std::size_t at = 0;
      for (; at + sizeof(input_event) <= pending_.size(); at += sizeof(input_event)) {
        input_event event{};
        std::memcpy(&event, pending_.data() + at, sizeof event);
        AddKeyEvent(wiring_, event, moves);
      }
      pending_.erase(0, at);
    }
  }

 private:
  int fd_;
  KeyWiring wiring_;
  std::string pending_;  // a record read in part
  bool had_records_ = false;
  bool ended_ = false;
};

// An input device through libevdev, which keeps its state across dropped
// events.
class EvdevKeys : public KeyInput {
 public:
  EvdevKeys(int fd, KeyWiring wiring, const EvdevLibrary& evdev, libevdev* device)
      : fd_(fd), wiring_(wiring), evdev_(evdev), device_(device) {}
  ~EvdevKeys() override {
    evdev_.free(device_);
    close(fd_);
  }
  int fd() const override { return fd_; }
  void Take(std::vector<LeverMove>& moves) override {
    input_event event{};
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    for (;;) {
      const int status = evdev_.next_event(device_, flags, &event);
      if (status == LIBEVDEV_READ_STATUS_SYNC) {
        flags = LIBEVDEV_READ_FLAG_SYNC;  // the state after events were dropped
      } else if (status == -EAGAIN && flags == LIBEVDEV_READ_FLAG_SYNC) {
        flags = LIBEVDEV_READ_FLAG_NORMAL;
        continue;
      } else if (status != LIBEVDEV_READ_STATUS_SUCCESS) {
        if (status == -ENODEV) throw ErrorStop("The key's device is gone", "while keying");
        return;
      }
      AddKeyEvent(wiring_, event, moves);
    }
  }

 private:
  int fd_;
  KeyWiring wiring_;
  const EvdevLibrary& evdev_;
  libevdev* device_;
};

// A serial port's CTS and DSR lines: a thread waits for them to change
// (TIOCMIWAIT) and hands each change on through a pipe.
class SerialLines : public KeyInput {
 public:
  static constexpr char kLost = 2;  // what the thread hands on when the port fails

  SerialLines(int fd, KeyWiring wiring) : wiring_(wiring) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
      const int error = errno;
      close(fd);
      throw ErrorStopFromErrno(error, "while keying");
    }
    read_end_ = ends[0];
    int lines = 0;
    ioctl(fd, TIOCMGET, &lines);
    // The thread is left waiting at the program's end: the port and the
    // pipe's end it writes to are its own.
    std::thread([fd, write_end = ends[1], lines]() mutable {
      for (;;) {
        int now = 0;
        if ((ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR) != 0 && errno != EINTR) || ioctl(fd, TIOCMGET, &now) != 0) {
          // The port is gone (unplugged), or cannot wait for its lines.
          const char lost[2] = {kLost, kLost};
          if (write(write_end, lost, sizeof lost) < 0) break;
          break;
        }
        const int changed = (now ^ lines) & (TIOCM_CTS | TIOCM_DSR);
        lines = now;
        if (changed == 0) continue;
        const char state[2] = {static_cast<char>((now & TIOCM_CTS) != 0), static_cast<char>((now & TIOCM_DSR) != 0)};
        if (write(write_end, state, sizeof state) < 0 && errno != EAGAIN) break;
      }
      close(write_end);
      close(fd);
    }).detach();
  }
  ~SerialLines() override { close(read_end_); }
  int fd() const override { return read_end_; }
  void Take(std::vector<LeverMove>& moves) override {
    char state[2];
    while (read(read_end_, state, sizeof state) == static_cast<ssize_t>(sizeof state)) {
      if (state[0] == kLost) throw ErrorStop("The key's device is gone", "while keying");
      const bool cts = state[0] != 0;
      const bool dsr = state[1] != 0;
      if (!wiring_.paddle) {
        if (cts != cts_) moves.push_back({Lever::kStraight, cts, std::nullopt});
      } else {
        if (cts != cts_) moves.push_back({Lever::kDit, cts, std::nullopt});
        if (dsr != dsr_) moves.push_back({Lever::kDah, dsr, std::nullopt});
      }
      cts_ = cts;
      dsr_ = dsr;
    }
  }

 private:
  KeyWiring wiring_;
  int read_end_ = -1;
  bool cts_ = false;
  bool dsr_ = false;
};

}  // namespace

std::unique_ptr<KeyInput> OpenKeyInput(const std::string& path, const KeyWiring& wiring) {
  const std::string where = "while opening " + Printable(path);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw ErrorStopFromErrno(errno, where);
  struct stat info{};
  fstat(fd, &info);
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return std::make_unique<EventRecords>(fd, wiring);
  if (!S_ISCHR(info.st_mode)) {
    close(fd);
    throw ErrorStop("Not a key's device", where + " (a key-event file is read with --decode)");
  }
  termios serial{};
  if (tcgetattr(fd, &serial) == 0) {
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) {
      close(fd);
      throw ErrorStop("Not a key's device", where + " (a terminal without CTS and DSR lines)");
    }
    return std::make_unique<SerialLines>(fd, wiring);
  }
  std::string why;
  const EvdevLibrary* evdev = Evdev(&why);
  if (evdev == nullptr) {
    close(fd);
    throw ErrorStop("No input device library", where + " (" + why + ")");
  }
  libevdev* device = nullptr;
  if (const int error = evdev->new_from_fd(fd, &device); error < 0) {
    close(fd);
    throw ErrorStop("Not a key's device", where + " (" + std::strerror(-error) + ")");
  }
  for (const int code : wiring.paddle ? std::vector<int>{kDitKeyCode, kDahKeyCode} : std::vector<int>{wiring.key_code}) {
    if (evdev->has_event_code(device, EV_KEY, static_cast<unsigned>(code)) == 0) {
      evdev->free(device);
      close(fd);
      throw ErrorStop("The device has no key " + std::to_string(code), where);
    }
  }
  return std::make_unique<EvdevKeys>(fd, wiring, *evdev, device);
}

}  // namespace morsemid
