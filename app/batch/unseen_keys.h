#pragma once

#include <termios.h>

#include <memory>

namespace morsemid {

class LastResortUndo;

/// While a batch run plays on a terminal, the keys typed there are not
/// echoed among the signs it shows as they sound, and are dropped when it
/// ends rather than handed to the shell as a command line: the echo of the
/// standard input's terminal is off while this lives, and is put back
/// however the program ends (unwinding, termination, a crash). Nothing
/// changes when the standard input is no terminal, or the program is not
/// in its terminal's foreground.
class UnseenKeys {
 public:
  UnseenKeys();
  ~UnseenKeys();
  UnseenKeys(const UnseenKeys&) = delete;
  UnseenKeys& operator=(const UnseenKeys&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
  std::unique_ptr<LastResortUndo> last_resort_;
};

}  // namespace morsemid
