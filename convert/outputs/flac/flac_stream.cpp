/*
 * Drives one libFLAC encoder from 16-bit samples to a sink. The constructor configures and starts
 * the stream, which already sends the metadata out; Process then feeds samples, and Finish flushes
 * what is left. libFLAC answers through the static callbacks, which find their FlacStream in the
 * client pointer. An exception caught in a callback is kept in sink_failure_ until control is back
 * from the library, where Failed rethrows it.
 */
#include "convert/outputs/flac/flac_stream.h"

#include <algorithm>
#include <new>

#include "convert/outputs/flac/flac_library.h"

namespace morsemid {

FlacStream::FlacStream(const FlacLibrary& flac, int rate, const std::string& title,
                       FlacStreamSink& sink, const std::string& comment, const SetTags& set_tags)
    : flac_(flac), sink_(sink) {
  encoder_ = flac.encoder_new();
  if (encoder_ == nullptr) throw std::bad_alloc();
  try {
    wide_.resize(kFlacBlockSize);
    // A constructor that throws gets no destructor call, so the encoder and the comment block have
    // to be released here.
    Configure(rate, title, comment, set_tags);
  } catch (...) {
    Release();
    throw;
  }
}

FlacStream::~FlacStream() { Release(); }

void FlacStream::Release() {
  // Deleting an encoder not yet finished finishes it: its last frame must
  // reach no sink then.
  closing_ = true;
  // The encoder goes before the comment block, since it was given a pointer to that block.
  if (encoder_ != nullptr) flac_.encoder_delete(encoder_);
  encoder_ = nullptr;
  if (comment_ != nullptr) flac_.metadata_delete(comment_);
  comment_ = nullptr;
}

void FlacStream::Configure(int rate, const std::string& title, const std::string& comment,
                           const SetTags& set_tags) {
  // libFLAC accepts settings only before init_stream; the first one refused ends the chain.
  const bool set = flac_.set_channels(encoder_, 1) && flac_.set_bits_per_sample(encoder_, 16) &&
                   flac_.set_sample_rate(encoder_, static_cast<uint32_t>(rate)) &&
                   flac_.set_compression_level(encoder_, kFlacLevel) &&
                   flac_.set_blocksize(encoder_, kFlacBlockSize);
  if (!set) throw FlacFailure{"settings"};
  comment_ = flac_.metadata_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
  if (comment_ == nullptr) throw std::bad_alloc();
  if (!title.empty()) AddComment("TITLE", title);
  if (!comment.empty()) AddComment("COMMENT", comment);
  for (const auto& [name, value] : VorbisCommentsOf(set_tags)) AddComment(name.c_str(), value);
  AddComment("SOFTWARE", "morsemid");
  FLAC__StreamMetadata* blocks[] = {comment_};
  if (!flac_.set_metadata(encoder_, blocks, 1)) throw std::bad_alloc();
  // With null callbacks libFLAC cannot go back, so STREAMINFO stays as first written and has to be
  // completed elsewhere, as FlacPieceEncoder does with WriteAt.
  const bool seekable = sink_.Seekable();
  const FLAC__StreamEncoderInitStatus status =
      flac_.init_stream(encoder_, OnWrite, seekable ? OnSeek : nullptr,
                        seekable ? OnTell : nullptr, nullptr, this);
  // The metadata is written during init_stream, so this status may stem from an exception of the
  // sink, which Failed rethrows.
  if (status == FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR) Failed("start");
  if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) throw FlacFailure{"settings"};
}

void FlacStream::AddComment(const char* name, const std::string& value) {
  FLAC__StreamMetadata_VorbisComment_Entry entry{};
  // Fails only for a lack of memory: the names are valid ones.
  if (!flac_.comment_from_pair(&entry, name, value.c_str())) throw std::bad_alloc();
  // Taken over by the block, even when it cannot be added.
  if (!flac_.append_comment(comment_, entry, false)) throw std::bad_alloc();
}

// The sink's own exception comes first, because libFLAC's state would tell only that a callback
// failed.
void FlacStream::Failed(const char* what) {
  if (sink_failure_) std::rethrow_exception(sink_failure_);
  if (flac_.get_state(encoder_) == FLAC__STREAM_ENCODER_MEMORY_ALLOCATION_ERROR) {
    throw std::bad_alloc();
  }
  throw FlacFailure{std::string(what) + ": " + flac_.get_state_string(encoder_)};
}

void FlacStream::Process(std::span<const std::int16_t> pcm) {
  while (!pcm.empty()) {
    // At most one block is widened to 32 bits at a time: 10000 samples go in as 4096, 4096 and
    // 1808. With one channel, the count per channel is the whole count.
    const std::size_t count = std::min(pcm.size(), wide_.size());
    std::copy_n(pcm.begin(), count, wide_.begin());
    if (!flac_.process_interleaved(encoder_, wide_.data(), static_cast<uint32_t>(count))) {
      Failed("samples");
    }
    pcm = pcm.subspan(count);
  }
}

void FlacStream::Finish() {
  if (finished_) return;
  // Set before the call, so that a second Finish returns at once even after a failure.
  finished_ = true;
  if (!flac_.finish(encoder_)) Failed("last frame");
}

FLAC__StreamEncoderWriteStatus FlacStream::OnWrite(const FLAC__StreamEncoder*,
                                                   const FLAC__byte* buffer, size_t bytes,
                                                   uint32_t samples, uint32_t, void* client) {
  auto* self = static_cast<FlacStream*>(client);
  // Reports success, so that the deletion runs through while the bytes are dropped.
  if (self->closing_) return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  // Nothing is thrown through libFLAC: the failure waits for its return.
  try {
    self->sink_.Write({buffer, bytes}, samples);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  } catch (...) {
    self->sink_failure_ = std::current_exception();
    return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
  }
}

FLAC__StreamEncoderSeekStatus FlacStream::OnSeek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                                 void* client) {
  auto* self = static_cast<FlacStream*>(client);
  if (self->closing_) return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
  try {
    self->sink_.Seek(offset);
    return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
  } catch (...) {
    self->sink_failure_ = std::current_exception();
    return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
  }
}

FLAC__StreamEncoderTellStatus FlacStream::OnTell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                                 void* client) {
  *offset = static_cast<FlacStream*>(client)->sink_.Tell();
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

}  // namespace morsemid
