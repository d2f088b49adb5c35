#include "convert/outputs/mp3/mp3_pieces.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "convert/outputs/mp3/lame_library.h"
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

// The checksum of the gapless tag (CRC-16, polynomial 0x8005, reflected).
std::uint16_t Crc16(std::uint16_t crc, std::span<const unsigned char> bytes) {
  for (const unsigned char byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
  }
  return crc;
}

void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value,
                  int count) {
  for (int i = 0; i < count; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) =
        static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
  }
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
  const bool tagged = plan_.tagged && first;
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
  music_crc_ = Crc16(music_crc_, music);
  stream_bytes_ += static_cast<std::int64_t>(piece.bytes.size());
  sink_.Append(piece.bytes);
}

// The gapless tag of the whole file, from the first piece's: the Info
// header (frames after the tag, bytes, seek table) and the LAME header
// (encoder delay and padding, length, checksum of the music, checksum of
// the tag), after the frame header and the side information.
void Mp3PieceEncoder::WriteTag() {
  if (tag_.size() < 4) return;
  const std::size_t side = (tag_[1] & 0x08) != 0 ? 17 : 9;  // MPEG-1 or MPEG-2/2.5, mono
  const std::size_t info = 4 + side;
  const std::size_t lame = info + 120;
  if (tag_.size() < lame + 36) return;
  const auto frames = static_cast<std::uint64_t>(audio_frames_);
  const auto bytes = static_cast<std::uint64_t>(stream_bytes_);
  PutBigEndian(tag_, info + 8, frames, 4);
  PutBigEndian(tag_, info + 12, bytes, 4);
  // The seek table: where each hundredth of the frames starts, in 256ths
  // of the file (constant bitrate: evenly).
  const double frame_bytes = static_cast<double>(bytes) / static_cast<double>(frames + 1);
  for (std::size_t i = 1; i < 100; ++i) {
    const double at = static_cast<double>(i * frames / 100 + 1) * frame_bytes;
    tag_[info + 16 + i] =
        static_cast<unsigned char>(std::min(255.0, 256.0 * at / static_cast<double>(bytes)));
  }
  tag_[info + 16] = 0;
  const std::int64_t padding = audio_frames_ * frame_ - encoder_delay_ - position_;
  const auto delay_padding = (static_cast<std::uint64_t>(encoder_delay_) << 12) |
                             static_cast<std::uint64_t>(std::clamp<std::int64_t>(padding, 0, 4095));
  PutBigEndian(tag_, lame + 21, delay_padding, 3);
  PutBigEndian(tag_, lame + 28, bytes, 4);
  PutBigEndian(tag_, lame + 32, music_crc_, 2);
  PutBigEndian(tag_, lame + 34, Crc16(0, std::span<const unsigned char>(tag_).first(lame + 34)), 2);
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
  summary.bitrate_raised = plan_.raised;
}

}  // namespace morsemid
