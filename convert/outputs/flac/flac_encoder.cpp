/*
 * Passes PCM to a FlacStream and turns the failures it throws into ErrorStops. The stream's bytes
 * come back through Cursor, which keeps a file position over the sink. Finish drops the stream,
 * and from then on Encode and Finish are refused.
 */
#include "convert/outputs/flac/flac_encoder.h"

#include <algorithm>
#include <new>

#include "convert/outputs/flac/flac_library.h"
#include "core/error_stop.h"

namespace morsemid {

std::optional<std::string> FlacUnwritableReason() {
  std::string why;
  if (Flac(&why) != nullptr) return std::nullopt;
  return std::string("FLAC files are written by libFLAC, which cannot be loaded (") + why +
         "); install it (Debian: libflac12)";
}

void RethrowAsFlacStop(const std::string& where) {
  try {
    // Throws the exception being handled again to sort it by type; with none in flight this would
    // end the program.
    throw;
  } catch (const std::bad_alloc&) {
    throw ErrorStop("Out of memory", where + " (libFLAC)");
  } catch (const FlacFailure& failure) {
    throw ErrorStop("Device I/O error", where + " (libFLAC: " + failure.what + ")");
  }
}

void FlacEncoder::Cursor::Write(std::span<const unsigned char> bytes, std::uint32_t) {
  if (position_ == length_) {
    sink_.Append(bytes);
    length_ += bytes.size();
  } else {
    sink_.WriteAt(static_cast<std::int64_t>(position_), bytes);
    // Writing over old bytes seldom moves the end: 34 bytes at offset 8 of 5000 leave length_ at
    // 5000 and position_ at 42.
    length_ = std::max(length_, position_ + bytes.size());
  }
  position_ += bytes.size();
}

FlacEncoder::FlacEncoder(const FlacLibrary& flac, int rate, const std::string& title,
                         EncodedSink& sink, std::string where, bool in_order,
                         const std::string& comment, const SetTags& set_tags)
    : where_(std::move(where)), cursor_(sink, in_order) {
  try {
    stream_ = std::make_unique<FlacStream>(flac, rate, title, cursor_, comment, set_tags);
  } catch (...) {
    RethrowAsFlacStop(where_);
  }
}

// stream_ is declared after cursor_, so it is destroyed first, while the cursor it was given still
// exists.
FlacEncoder::~FlacEncoder() = default;

void FlacEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (stream_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  try {
    stream_->Process(pcm);
  } catch (...) {
    RethrowAsFlacStop(where_);
  }
}

void FlacEncoder::Finish() {
  if (stream_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  try {
    stream_->Finish();
  } catch (...) {
    RethrowAsFlacStop(where_);
  }
  stream_.reset();
}

}  // namespace morsemid
