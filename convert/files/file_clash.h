#pragma once

#include <span>
#include <stdexcept>
#include <string>

namespace morsemid {

/// A file one run writes or reads, with the words that name it in a
/// message: "-o q.mid", "--key ./q.mid", "the text NOTES.TXT".
struct RunFile {
  std::string label;
  std::string path;
  bool written = false;
};

/// Two names of one run that are one file: a usage error, said before
/// anything is written.
class FileClash : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws FileClash naming the first two of `files`, one of them written,
/// that are the same file: the same device and inode where it exists, the
/// same folder (its links resolved) and name where it does not yet, a link
/// followed to its end either way. Two files read may be one; a device
/// (/dev/null) or a pipe is written as it is and clashes with nothing.
void CheckNoClash(std::span<const RunFile> files);

}  // namespace morsemid
