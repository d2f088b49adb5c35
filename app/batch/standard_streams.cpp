#include "app/batch/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "core/printable.h"

namespace morsemid {
namespace {

std::string WriteError(const char* stream, int error_number) {
  std::string line = std::string("morsemid: write error on ") + stream;
  if (error_number != 0) line += std::string(": ") + std::strerror(error_number);
  return line;
}

}  // namespace

int FinishStandardStreams(int status, std::ostream& out, std::ostream& err) {
  // The system's reason for a failed flush is in errno; an earlier failed
  // write has left the stream failed, with no reason kept.
  errno = 0;
  const bool out_failed = !out.flush();
  const int out_error = out_failed ? errno : 0;
  // A failing standard error has nowhere to be reported: the status tells.
  bool err_failed = !err.flush();
  // A run a signal ended cut its output short on purpose: the status says
  // so, and no write error is added.
  const bool ended_by_signal = status > 128 && status <= 128 + SIGRTMAX;
  if (out_failed && !err_failed && !ended_by_signal) {
    WriteLine(err, WriteError("standard output", out_error));
    err_failed = !err.flush();
  }
  if ((out_failed || err_failed) && status == 0) return 1;
  return status;
}

}  // namespace morsemid
