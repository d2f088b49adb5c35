#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "convert/files/byte_sink.h"
#include "core/last_resort.h"
#include "convert/files/file_descriptor.h"

namespace morsemid {

/// Where the bytes are kept until Commit.
enum class TemporaryFile {
  /// A file with no name at all (O_TMPFILE) where the file system offers
  /// one, else a hidden named file: what the program uses.
  kUnnamedWhereOffered,
  /// Always the hidden named file, as on a file system without unnamed
  /// files.
  kNamed,
};

/// The MIDI file on disk. It is written into a file with no name in the
/// final one's folder, or where the file system offers none, under a hidden
/// temporary name beside it (".NOTES.MID.XXXXXX"), and takes the final name
/// only at Commit(), once it is complete: until then a file of that name
/// stays as it was, and if the conversion ends early in any way (an error
/// stop, Esc, Ctrl+C, a signal, all of which unwind) the temporary file is
/// removed. A file with no name goes with the program even when it is
/// killed outright (SIGKILL), where a named one would stay.
///
/// Appends are gathered and written in chunks that end on multiples of
/// kChunkSize bytes from the start of the file; patches
/// go through the same read-write descriptor, to the disk or into the
/// gathered bytes, wherever the patched bytes are.
class OutputFile : public ByteSink {
 public:
  static constexpr std::size_t kChunkSize = 64 * 1024;

  /// Creates the temporary file for `path`; `shown_name` is the name that
  /// error stops use ("while creating NOTES.MID"). A `path` that is a
  /// symbolic link is written through: the file it leads to is replaced, or
  /// created if it does not exist yet, and the link stays. A directory or
  /// another non-regular file of that name is refused with "Path/File
  /// access error", a missing directory or a circle of links is "Path not
  /// found", an existing file the user may not write is "Permission
  /// denied"; nothing is changed then.
  OutputFile(const std::string& path, std::string shown_name,
             TemporaryFile temporary = TemporaryFile::kUnnamedWhereOffered);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Append(std::string_view bytes) override;
  std::uint32_t Length() const override;
  void WriteAt(std::uint32_t offset, std::string_view bytes) override;
  /// The room lies in the gathered bytes themselves.
  std::span<char> Room(std::size_t size) override;
  void Appended(std::size_t count) override;

  /// Writes the rest, syncs it to the disk and renames the file onto its
  /// name (a file with no name is first linked in under a hidden temporary
  /// one, from which it is renamed at once: only that instant can leave a
  /// name behind). It gets the mode of the file it replaces (and, for root, its
  /// owner and group), or that of a newly created file (0666 less the
  /// umask). The rename gives the name a new file: other hard links to the
  /// old one keep the old bytes. After Commit nothing more can be written.
  void Commit();
  /// Whether Commit (or CommitTogether) has put the file in place.
  bool committed() const { return committed_; }

  /// The file that Commit replaces or creates.
  const std::string& path() const { return path_; }
  /// The temporary file's read-write descriptor, for a writer that writes
  /// the file itself (libsndfile, for audio) instead of appending here.
  /// Commit still syncs, closes and renames it.
  int descriptor() const { return fd_.get(); }

 private:
  void WriteBuffer();
  /// Writes the first `bytes` gathered; the rest moves to the front.
  void WriteFirst(std::size_t bytes);
  /// Makes sure `size` more bytes fit in the buffer, writing what it holds
  /// first when they would not.
  void MakeRoom(std::size_t size);
  void WriteOnDisk(std::uint32_t offset, std::string_view bytes);
  void CheckOpen() const;
  void CreateNamed(const std::string& where);
  void LinkIn();
  void GuardTemporaryName();
  std::string Where() const { return "while writing " + shown_name_; }

  // The steps of CommitTogether: the file written in full and named;
  // renamed onto its name (an old file exchanged with it); the old file
  // put back; the run done.
  friend void CommitTogether(std::span<OutputFile* const> files);
  void Complete();
  void PutInPlace();
  void TakeBack();
  void Finish();
  enum class Placing { kNone, kCreated, kReplaced, kExchanged };
  Placing placing_ = Placing::kNone;
  /// A device, written straight: no temporary file, nothing to rename.
  bool direct_ = false;

  std::string path_;
  std::string shown_name_;
  std::string temporary_path_;
  FileDescriptor fd_;
  /// The file with no name is linked in by its descriptor, not through
  /// /proc.
  bool link_by_descriptor_ = false;
  /// The bytes gathered and not yet written: room for a chunk and the
  /// piece that fills it, made when the first bytes come and left unset
  /// (only bytes put into it are read).
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_capacity_ = 0;
  std::size_t buffered_ = 0;
  std::uint32_t written_ = 0;
  bool committed_ = false;
  /// Removes the temporary file should the program be ended without
  /// unwinding.
  std::unique_ptr<LastResortUndo> last_resort_;
};

/// Commits the files of one run together, all or none: each is written in
/// full, synced and named first, and only once all of them are does any
/// take its name. A failure before that (a full disk, a signal) replaces
/// nothing; a rename that fails puts back the files the earlier ones
/// replaced (each old file is exchanged with the new one and kept until
/// the last is in place). Every file is removed or in place afterwards.
void CommitTogether(std::span<OutputFile* const> files);

}  // namespace morsemid
