#include "convert/outputs/mp3/mp3_pieces.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "convert/outputs/mp3/lame_library.h"
#include "convert/outputs/mp3/mp3_info_tag.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// The first piece as long as the audio encoded on one core; the later ones
// a fixed number of samples (16 s at 16 kHz, 5 s at 48 kHz), so that the
// pieces out at once stay a few megabytes at any rate.
constexpr std::int64_t kPieceSamples = 256 * 1024;

struct EncoderFigures {
  int delay = 0;
  int frame = 0;
};

EncoderFigures FiguresOf(const LameLibrary& lame, int rate, int kbps) {
  EncoderFigures figures;
  errno = 0;
  if (lame_global_flags* encoder = OpenMp3Encoder(lame, rate, kbps, false)) {
    if (lame.init_params(encoder) >= 0) {
      figures.delay = lame.get_encoder_delay(encoder);
      figures.frame = lame.get_framesize(encoder);
    }
    lame.close(encoder);
  }
  return figures;
}

std::int64_t RoundUp(std::int64_t value, std::int64_t step) {
  return (value + step - 1) / step * step;
}

}  // namespace

int Mp3CutSilence(const LameLibrary& lame, int rate, int kbps) {
  const EncoderFigures figures = FiguresOf(lame, rate, kbps);
  return figures.delay + kLameEndPadding + figures.frame;
}

Mp3PieceEncoder::Mp3PieceEncoder(const LameLibrary& lame, int rate, const Mp3Plan& plan,
                                 const std::string& title, EncodedSink& sink, std::string where,
                                 int jobs, const std::string& comment, const SetTags& set_tags)
    : lame_(lame), rate_(rate), plan_(plan), sink_(sink), where_(std::move(where)) {
  const EncoderFigures figures = FiguresOf(lame, rate, plan.bitrate_kbps);
  encoder_delay_ = figures.delay;
  frame_ = figures.frame;
  need_ = Mp3CutSilence(lame, rate, plan.bitrate_kbps);
  if (frame_ <= 0) {
    // libmp3lame tells no cause; a failed allocation leaves ENOMEM.
    if (errno == ENOMEM) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
    throw ErrorStop("Device I/O error", where_ + " (libmp3lame: settings)");
  }
  start_ = plan.tagged ? 0 : plan.dropped;
  target_ = kOneCoreSeconds * rate;

  tags_ = OpenMp3Encoder(lame, rate, plan.bitrate_kbps, false);
  if (tags_ == nullptr) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
  lame.tag_init(tags_);
  SetMp3Tags(lame, tags_, title, comment, set_tags);
  errno = 0;
  if (lame.init_params(tags_) < 0) {
    lame.close(tags_);
    tags_ = nullptr;
    // libmp3lame tells no cause; a failed allocation leaves ENOMEM.
    if (errno == ENOMEM) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
    throw ErrorStop("Device I/O error", where_ + " (libmp3lame: settings)");
  }
  try {
    // Started before anything is written: where not even one thread can
    // be had (no room for its stack), the file is encoded on this thread.
    workers_.emplace(
        jobs,
        [this](std::int64_t index, std::vector<std::int16_t> samples) {
          return EncodePiece(samples, index == 0);
        },
        [this](std::int64_t, EncodedPiece& piece) { WritePiece(piece); }, where_, "libmp3lame");
    const std::size_t size = lame.get_id3v2_tag(tags_, nullptr, 0);
    std::vector<unsigned char> tag(size);
    if (size > 0 && lame.get_id3v2_tag(tags_, tag.data(), tag.size()) == size) {
      sink_.Append(tag);
      tag_offset_ = static_cast<std::int64_t>(size);
    }
    if (plan.tag_kbps > 0) {
      // Room for the tag's own frame, written over at the end.
      tag_ = plan.tag_frame;
      sink_.Append(std::vector<unsigned char>(tag_.size(), 0));
      stream_bytes_ = static_cast<std::int64_t>(tag_.size());
    }
  } catch (...) {
    workers_.reset();
    CloseTags();
    throw;
  }
}

Mp3PieceEncoder::~Mp3PieceEncoder() {
  workers_.reset();
  CloseTags();
}

void Mp3PieceEncoder::CloseTags() {
  if (tags_ != nullptr) lame_.close(tags_);
  tags_ = nullptr;
}

void Mp3PieceEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (tags_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  std::size_t from = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (position_ + static_cast<std::int64_t>(i) < start_) {
      // Silence between two pieces, or the delay left out at the start.
      from = i + 1;
      continue;
    }
    zeros_ = pcm[i] == 0 ? zeros_ + 1 : 0;
    if (zeros_ != need_) continue;
    const std::int64_t here = position_ + static_cast<std::int64_t>(i) + 1;
    const std::int64_t end = here - zeros_;
    if (end - start_ < target_) continue;
    piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(from),
                  pcm.begin() + static_cast<std::ptrdiff_t>(i + 1));
    from = i + 1;
    Cut(end);
    // The new piece starts inside this silence: the zeros gathered past
    // its start are its first samples.
    const std::int64_t kept = std::max<std::int64_t>(here - start_, 0);
    piece_.assign(static_cast<std::size_t>(kept), 0);
    zeros_ = kept;
  }
  piece_.insert(piece_.end(), pcm.begin() + static_cast<std::ptrdiff_t>(std::min(from, pcm.size())),
                pcm.end());
  position_ += static_cast<std::int64_t>(pcm.size());
  workers_->WriteFinished();
}

void Mp3PieceEncoder::Cut(std::int64_t end) {
  std::vector<std::int16_t> samples = std::move(piece_);
  samples.resize(static_cast<std::size_t>(end - start_));
  // The frames of this piece: its delay, its samples and at least the end
  // padding, in whole frames. The next piece's first sample must decode
  // right after them, its own delay (encoder and decoder) later.
  const std::int64_t frames_length = FramesOf(static_cast<std::int64_t>(samples.size())) * frame_;
  start_ += frames_length;
  target_ = kPieceSamples;
  piece_ = {};
  Submit(std::move(samples));
}

std::int64_t Mp3PieceEncoder::FramesOf(std::int64_t samples) const {
  return RoundUp(encoder_delay_ + samples + kLameEndPadding, frame_) / frame_;
}

void Mp3PieceEncoder::Submit(std::vector<std::int16_t> samples) {
  audio_frames_ += FramesOf(static_cast<std::int64_t>(samples.size()));
  workers_->Submit(std::move(samples));
}

EncodedPiece Mp3PieceEncoder::EncodePiece(std::span<const std::int16_t> samples,
                                                      bool first) const {
  // The first piece's first frame holds the tag, unless it has a frame of
  // its own.
  const bool tagged = plan_.tagged && plan_.tag_kbps == 0 && first;
  lame_global_flags* encoder = OpenMp3Encoder(lame_, rate_, plan_.bitrate_kbps, tagged);
  if (encoder == nullptr) throw std::runtime_error("libmp3lame: out of memory");
  EncodedPiece encoded;
  std::vector<unsigned char>& bytes = encoded.bytes;
  // Room for the frames at the bitrate, and for libmp3lame's worst case
  // of one call (1.25 times its samples and 7200 bytes) beyond them.
  constexpr std::size_t kChunk = 16 * 1024;
  constexpr std::size_t kHeadroom = kChunk + kChunk / 4 + 7200 + 16 * 1024;
  bytes.resize(samples.size() * static_cast<std::size_t>(plan_.bitrate_kbps) * 1000 / 8 /
                   static_cast<std::size_t>(rate_) +
               kHeadroom);
  int got = lame_.init_params(encoder);
  std::size_t length = 0;
  for (std::size_t at = 0; got >= 0 && at < samples.size(); at += kChunk) {
    const std::size_t count = std::min(kChunk, samples.size() - at);
    if (bytes.size() - length < kHeadroom) bytes.resize(length + 2 * kHeadroom);
    got = lame_.encode_buffer(encoder, samples.data() + at, nullptr, static_cast<int>(count),
                              bytes.data() + length, static_cast<int>(bytes.size() - length));
    if (got > 0) length += static_cast<std::size_t>(got);
  }
  if (got >= 0) {
    got =
        lame_.encode_flush(encoder, bytes.data() + length, static_cast<int>(bytes.size() - length));
    if (got > 0) length += static_cast<std::size_t>(got);
  }
  if (got >= 0 && tagged) {
    encoded.extra.resize(8 * 1024);
    encoded.extra.resize(
        lame_.get_lametag_frame(encoder, encoded.extra.data(), encoded.extra.size()));
  }
  lame_.close(encoder);
  // -2: libmp3lame could not allocate its buffers.
  if (got == -2) throw std::bad_alloc();
  if (got < 0) throw std::runtime_error("libmp3lame: error " + std::to_string(got));
  bytes.resize(length);
  return encoded;
}

void Mp3PieceEncoder::WritePiece(EncodedPiece& piece) {
  std::span<const unsigned char> music(piece.bytes);
  if (!piece.extra.empty()) {
    // The first frame is the tag's place, not music.
    tag_ = piece.extra;
    music = music.subspan(std::min(tag_.size(), music.size()));
  }
  music_crc_ = Mp3Crc16(music_crc_, music);
  stream_bytes_ += static_cast<std::int64_t>(piece.bytes.size());
  sink_.Append(piece.bytes);
}

// The gapless tag of the whole file, from the first piece's or the tag's
// own frame.
void Mp3PieceEncoder::WriteTag() {
  if (tag_.empty()) return;
  Mp3FileFigures figures;
  figures.frames = audio_frames_;
  figures.bytes = stream_bytes_;
  figures.delay = encoder_delay_;
  figures.padding = audio_frames_ * frame_ - encoder_delay_ - position_;
  figures.music_crc = music_crc_;
  figures.bitrate_kbps = plan_.bitrate_kbps;
  FillMp3Tag(tag_, figures);
  sink_.WriteAt(tag_offset_, tag_);
}

void Mp3PieceEncoder::Finish() {
  if (tags_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  // The last piece leaves out the closing silence its end padding would
  // push past a whole frame (as one encoder does).
  const std::int64_t held = plan_.tagged ? 0 : kLameEndPadding - kMp3DecoderDelay;
  const std::int64_t keep = std::max<std::int64_t>(position_ - start_ - held, 0);
  piece_.resize(static_cast<std::size_t>(
      std::min<std::int64_t>(keep, static_cast<std::int64_t>(piece_.size()))));
  Submit(std::move(piece_));
  piece_ = {};
  workers_->Finish();
  if (plan_.tagged) WriteTag();
  std::vector<unsigned char> tag(128);
  const std::size_t size = lame_.get_id3v1_tag(tags_, tag.data(), tag.size());
  if (size > 0 && size <= tag.size()) sink_.Append(std::span<const unsigned char>(tag).first(size));
  CloseTags();
}

void Mp3PieceEncoder::Describe(AudioSummary& summary) const {
  summary.bitrate_kbps = plan_.bitrate_kbps;
}

}  // namespace morsemid
