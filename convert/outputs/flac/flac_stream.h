#pragma once

#include <FLAC/stream_encoder.h>

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "convert/outputs/output_settings.h"
#include <vector>

namespace morsemid {

struct FlacLibrary;

/// The block size of every frame but the last: libFLAC's own at the
/// levels that predict (3 and up), so that pieces cut at its multiples
/// join into the frames of one encoder.
inline constexpr std::uint32_t kFlacBlockSize = 4096;

/// libFLAC's compression level, measured on an hour of keyed 740 Hz tone
/// at 16 kHz (the flac tool, block size 4096, one core): level 3 took
/// 1.14 s for 23.33 MB, 5 (the default) 1.22 s for 23.01 MB, 6 1.27 to
/// 1.46 s for 21.42 MB, 8 1.5 to 1.9 s for 20.17 MB; 0 to 2 (no linear
/// prediction) as fast as 3 but 38.68 MB. Level 3 is the fastest that
/// keeps the file within 1.5 % of the default's.
inline constexpr std::uint32_t kFlacLevel = 3;

/// Where a FlacStream's bytes go, on the thread that encodes.
class FlacStreamSink {
 public:
  virtual ~FlacStreamSink() = default;
  /// The next bytes: metadata when `samples` is 0 (the "fLaC" marker and
  /// the metadata blocks, at the start), else one whole frame of that many
  /// samples.
  virtual void Write(std::span<const unsigned char> bytes, std::uint32_t samples) = 0;
  /// Whether the stream can go back, so that libFLAC completes STREAMINFO
  /// itself at the end (through Seek and Tell).
  virtual bool Seekable() const { return false; }
  virtual void Seek(std::uint64_t) {}
  virtual std::uint64_t Tell() const { return 0; }
};

/// What libFLAC reported, other than a lack of memory.
struct FlacFailure {
  std::string what;
};

/// One libFLAC stream encoder set up for the program's FLAC: mono, 16-bit,
/// `rate` Hz, the fixed block size and level above, and the title (when
/// there is one) and the program's name in a Vorbis comment. Its metadata
/// is written as it is made.
///
/// Throws std::bad_alloc when libFLAC lacks memory, FlacFailure when it
/// fails otherwise, and what the sink throws.
class FlacStream {
 public:
  FlacStream(const FlacLibrary& flac, int rate, const std::string& title, FlacStreamSink& sink,
             const std::string& comment = {}, const SetTags& set_tags = {});
  ~FlacStream();
  FlacStream(const FlacStream&) = delete;
  FlacStream& operator=(const FlacStream&) = delete;

  /// Encodes the next samples; whole frames reach the sink as they fill.
  void Process(std::span<const std::int16_t> pcm);
  /// Encodes the last frame and, on a seekable sink, completes STREAMINFO.
  void Finish();

 private:
  static FLAC__StreamEncoderWriteStatus OnWrite(const FLAC__StreamEncoder*, const FLAC__byte* buffer,
                                                size_t bytes, uint32_t samples, uint32_t,
                                                void* client);
  static FLAC__StreamEncoderSeekStatus OnSeek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* client);
  static FLAC__StreamEncoderTellStatus OnTell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* client);
  void Configure(int rate, const std::string& title, const std::string& comment, const SetTags& set_tags);
  void AddComment(const char* name, const std::string& value);
  [[noreturn]] void Failed(const char* what);
  void Release();

  const FlacLibrary& flac_;
  FlacStreamSink& sink_;
  FLAC__StreamEncoder* encoder_ = nullptr;
  FLAC__StreamMetadata* comment_ = nullptr;
  std::exception_ptr sink_failure_;
  std::vector<FLAC__int32> wide_;  // the samples as libFLAC takes them
  bool finished_ = false;
  bool closing_ = false;  // being deleted: nothing more reaches the sink
};

}  // namespace morsemid
