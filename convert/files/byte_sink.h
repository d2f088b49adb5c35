#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morsemid {

/// Where the bytes of a MIDI file go: appended in order, with the length
/// known at every moment and a few bytes overwritten in place once the track
/// is complete (the track length and the last note). A sink checks every
/// write and throws ErrorStop when one fails; it never drops bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Appends `bytes` exactly as given, every value 0 to 255 unchanged.
  virtual void Append(std::string_view bytes) = 0;
  /// Every byte appended so far, buffered ones included.
  virtual std::uint32_t Length() const = 0;
  /// Overwrites bytes already appended, from `offset` (counted from 0).
  /// Bytes past Length() are "Illegal function call".
  virtual void WriteAt(std::uint32_t offset, std::string_view bytes) = 0;

  /// Room for `size` more bytes, to be filled in place and then appended
  /// with Appended: a writer that makes its bytes there spares copying
  /// them. The room holds until the next call on the sink; what Appended
  /// does not take is not appended.
  virtual std::span<char> Room(std::size_t size);
  /// Appends the first `count` bytes of the last Room.
  virtual void Appended(std::size_t count);

 private:
  std::string room_;
};

/// A sink in memory: the bytes can be read back, for tests.
class MemorySink : public ByteSink {
 public:
  void Append(std::string_view bytes) override;
  std::uint32_t Length() const override;
  void WriteAt(std::uint32_t offset, std::string_view bytes) override;

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

/// Throws "Illegal function call" unless `size` bytes from `offset` lie
/// within the first `length` bytes: a patch may only overwrite.
void CheckPatchRange(std::uint32_t offset, std::size_t size, std::uint32_t length,
                     const std::string& where);

}  // namespace morsemid
