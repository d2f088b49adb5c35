#pragma once

#include <cstdint>
#include <span>

namespace morsemid {

/// Where an encoder's bytes go: appended in order, and a few bytes written
/// over at an offset already appended (a header or tag completed at the
/// end). A sink checks every write and throws ErrorStop when one fails.
class EncodedSink {
 public:
  virtual ~EncodedSink() = default;

  virtual void Append(std::span<const unsigned char> bytes) = 0;
  virtual void WriteAt(std::int64_t offset, std::span<const unsigned char> bytes) = 0;
};

}  // namespace morsemid
