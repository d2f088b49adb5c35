/*
 * Lends writers a reusable buffer whose filled part goes out through Append, and range-checks
 * patches to bytes held in memory.
 */
#include "convert/files/byte_sink.h"

#include "core/error_stop.h"

namespace morsemid {

std::span<char> ByteSink::Room(std::size_t size) {
  // Never shrinks, so a smaller request still finds older bytes in it.
  if (room_.size() < size) room_.resize(size);
  return {room_.data(), size};
}

void ByteSink::Appended(std::size_t count) { Append(std::string_view(room_.data(), count)); }

void MemorySink::Append(std::string_view bytes) { bytes_.append(bytes); }

std::uint32_t MemorySink::Length() const { return static_cast<std::uint32_t>(bytes_.size()); }

void MemorySink::WriteAt(std::uint32_t offset, std::string_view bytes) {
  CheckPatchRange(offset, bytes.size(), Length(), "while patching the file in memory");
  bytes_.replace(offset, bytes.size(), bytes);
}

void CheckPatchRange(std::uint32_t offset, std::size_t size, std::uint32_t length,
                     const std::string& where) {
  // Testing offset first keeps the subtraction from wrapping: with length 10 and offset 8, size 2
  // passes and 3 throws.
  if (offset > length || size > length - offset) throw IllegalFunctionCall(where);
}

}  // namespace morsemid
