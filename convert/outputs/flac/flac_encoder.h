#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "convert/outputs/encoding/encoded_sink.h"
#include "convert/outputs/encoding/pcm_encoder.h"
#include "convert/outputs/flac/flac_stream.h"

namespace morsemid {

struct FlacLibrary;

/// Why FLAC files cannot be written (libFLAC cannot be loaded), or
/// nothing.
std::optional<std::string> FlacUnwritableReason();

/// The error stop for what libFLAC threw on the caller's thread: "Out of
/// memory" for std::bad_alloc, "Device I/O error" for a FlacFailure; any
/// other exception (the sink's own error stop) is rethrown as it is.
/// Call from a catch block.
[[noreturn]] void RethrowAsFlacStop(const std::string& where);

/// 16-bit mono PCM encoded to FLAC by one libFLAC encoder on the caller's
/// thread and handed to a sink as it comes: the metadata, then each frame;
/// at the end libFLAC goes back and completes STREAMINFO (the length, the
/// frame sizes, the MD5 of the PCM) through the sink's WriteAt. On a sink
/// that takes bytes in order only (a pipe), STREAMINFO stays as it was
/// first written, with the length unknown.
///
/// Failures of the encoder are ErrorStops ("Out of memory", "Device I/O
/// error"); the sink throws its own.
class FlacEncoder : public PcmEncoder {
 public:
  FlacEncoder(const FlacLibrary& flac, int rate, const std::string& title, EncodedSink& sink,
              std::string where, bool in_order, const std::string& comment = {},
              const SetTags& set_tags = {});
  ~FlacEncoder() override;
  FlacEncoder(const FlacEncoder&) = delete;
  FlacEncoder& operator=(const FlacEncoder&) = delete;

  void Encode(std::span<const std::int16_t> pcm) override;
  void Finish() override;

 private:
  // The sink seen as a file libFLAC can seek in: bytes at the end are
  // appended, bytes before it written over.
  class Cursor : public FlacStreamSink {
   public:
    Cursor(EncodedSink& sink, bool in_order) : sink_(sink), in_order_(in_order) {}
    void Write(std::span<const unsigned char> bytes, std::uint32_t samples) override;
    bool Seekable() const override { return !in_order_; }
    void Seek(std::uint64_t offset) override { position_ = offset; }
    std::uint64_t Tell() const override { return position_; }

   private:
    EncodedSink& sink_;
    bool in_order_;
    std::uint64_t position_ = 0;
    std::uint64_t length_ = 0;
  };

  std::string where_;
  Cursor cursor_;
  std::unique_ptr<FlacStream> stream_;
};

}  // namespace morsemid
