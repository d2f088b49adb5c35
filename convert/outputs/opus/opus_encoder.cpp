#include "convert/outputs/opus/opus_encoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "convert/outputs/opus/opus_library.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// 20 ms packets: Opus's own default, the longest frame CELT codes.
constexpr int kPacketsPerSecond = 50;
// The most one 20 ms packet of one channel can hold.
constexpr int kMaxPacketBytes = 1275;
// A page closes once it holds about 4096 bytes (libogg's choice), 255
// lacing values or a second of sound; each has a header of 27 bytes and
// one lacing value for every 255 bytes of a packet, and one more.
constexpr double kOggPageBody = 4096;
constexpr double kOggPageHeader = 27;
constexpr double kOggMostLacing = 255;
// The highest a pulse that takes the DC back may rise, in LSB.
constexpr double kMostPulse = 128;

// The lowest complexity as clean as the MP3 at the same bitrate: from 7
// libopus analyses the signal (its tonality and bandwidth) before coding
// it. Measured with libopus 1.3.1 at 16 kHz, 32 kbit/s, the default rise,
// the energy beyond 250 Hz of the tone against the whole was -39.9 dB at
// complexity 1, -45.2 at 5 and 6 (the pitch pre-filter), -49.9 at 7,
// -49.8 at 8 and 10, against the WAV file's -51.4; limiting the band to
// 4 kHz, the voice signal type or a 16-bit depth gained at most 4 dB at
// the lower ones. At 7 a 37-minute text took 1.8 times as long as at 1.
constexpr int kOpusComplexity = 7;
// A silent frame has nothing to analyse: it is coded at the lowest
// complexity, as clean (-49.9 dB) in a tenth less time on a text at
// 20 WPM.
constexpr int kSilenceComplexity = 0;

[[noreturn]] void Fail(const OpusLibrary& opus, int error, const std::string& where,
                       const char* what) {
  if (error == OPUS_ALLOC_FAIL) throw ErrorStop("Out of memory", where + " (libopus)");
  // Settings libopus refuses never reach it past the output's check.
  if (error == OPUS_BAD_ARG) {
    throw IllegalFunctionCall(where + " (libopus: " + what + ": " + opus.strerror(error) + ")");
  }
  throw ErrorStop("Device I/O error",
                  where + " (libopus: " + what + ": " + opus.strerror(error) + ")");
}

// The encoder's bitrate that makes the file's average `kbps`: a constant
// bitrate gives every 20 ms packet the same number of bytes, and the Ogg
// pages add their lacing values and headers around them, which the
// packets give up. A keyed tone is mostly silence, which Opus's variable
// bitrate codes in a few bytes: measured on a text at 20 WPM at 16 kHz,
// --bitrate 32 averaged 21.6 kbit/s with VBR and 19.7 with constrained
// VBR; a constant bitrate, corrected so, averages within 3 % of --bitrate
// from 6 to 256 kbit/s.
int EncoderBitrateFor(int kbps) {
  const double bytes = kbps * 1000.0 / 8 / kPacketsPerSecond;
  double packet = bytes;
  for (int round = 0; round < 4; ++round) {
    const double lacing = std::floor(packet / 255) + 1;
    const double per_page = std::min({kOggMostLacing / lacing, std::ceil(kOggPageBody / packet),
                                      static_cast<double>(kOpusPacketsPerPage)});
    packet = bytes - lacing - kOggPageHeader / per_page;
  }
  const int whole = std::clamp(static_cast<int>(std::lround(packet)), 2, kMaxPacketBytes);
  return whole * 8 * kPacketsPerSecond;
}

// CELT alone (libopus's restricted low delay): the tone keeps its timing
// at every bitrate. Measured at 6 kbit/s, 16 kHz: the speech coder the
// general application picks there kept 982 of 1705 marks, CELT all of
// them within 1.6 ms; from 32 kbit/s up both time the marks within
// 0.2 ms, at the same speed. Its lookahead is 2.5 ms instead of 6.5 ms.
::OpusEncoder* OpenEncoder(const OpusLibrary& opus, const OpusPlan& plan, int& error) {
  ::OpusEncoder* encoder = opus.encoder_create(plan.rate, 1, OPUS_APPLICATION_RESTRICTED_LOWDELAY, &error);
  if (encoder == nullptr) return nullptr;
  for (const int result : {opus.encoder_ctl(encoder, OPUS_SET_BITRATE(plan.encoder_bps)),
                           opus.encoder_ctl(encoder, OPUS_SET_VBR(0)),
                           opus.encoder_ctl(encoder, OPUS_SET_COMPLEXITY(plan.complexity)),
                           opus.encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_MUSIC))}) {
    if (result != OPUS_OK) {
      error = result;
      opus.encoder_destroy(encoder);
      return nullptr;
    }
  }
  return encoder;
}

bool Silent(std::span<const std::int16_t> samples) {
  return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

}  // namespace

OpusPlan PlanOpus(const OpusLibrary& opus, int rate, int kbps) {
  OpusPlan plan;
  plan.rate = rate;
  plan.frame = rate / kPacketsPerSecond;
  plan.encoder_bps = EncoderBitrateFor(kbps);
  plan.complexity = kOpusComplexity;
  int error = OPUS_OK;
  if (::OpusEncoder* encoder = OpenEncoder(opus, plan, error)) {
    opus_int32 lookahead = 0;
    if (opus.encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead)) == OPUS_OK) {
      plan.lookahead = lookahead;
    }
    opus.encoder_destroy(encoder);
  }
  return plan;
}

std::int64_t OpusPacketsFor(const OpusPlan& plan, std::int64_t samples) {
  return (samples + plan.lookahead + plan.frame - 1) / plan.frame;
}

OggOpusHeader OpusHeaderFor(const OpusLibrary& opus, const OpusPlan& plan,
                            const std::string& title, const std::string& comment,
                            const SetTags& set) {
  OggOpusHeader header;
  header.input_rate = plan.rate;
  header.pre_skip = plan.lookahead * (kOpusClockHz / plan.rate);
  header.packet_samples = kOpusClockHz / kPacketsPerSecond;
  header.vendor = opus.version_string();
  header.title = title;
  header.comment = comment;
  header.set = set;
  return header;
}

OpusPacketEncoder::OpusPacketEncoder(const OpusLibrary& opus, const OpusPlan& plan,
                                     std::string where)
    : opus_(opus), plan_(plan), where_(std::move(where)), skip_(plan.lookahead) {
  int error = OPUS_OK;
  encoder_ = OpenEncoder(opus, plan, error);
  if (encoder_ == nullptr) Fail(opus, error, where_, "settings");
  decoder_ = opus.decoder_create(plan.rate, 1, &error);
  if (decoder_ == nullptr) {
    opus.encoder_destroy(encoder_);
    Fail(opus, error, where_, "decoder");
  }
  input_.resize(static_cast<std::size_t>(plan.frame));
  decoded_.resize(static_cast<std::size_t>(plan.frame));
}

OpusPacketEncoder::~OpusPacketEncoder() {
  opus_.decoder_destroy(decoder_);
  opus_.encoder_destroy(encoder_);
}

void OpusPacketEncoder::Encode(std::span<const std::int16_t> pcm,
                               std::vector<unsigned char>& bytes,
                               std::vector<std::uint32_t>& lengths) {
  pending_.insert(pending_.end(), pcm.begin(), pcm.end());
  EncodeReady(bytes, lengths);
}

void OpusPacketEncoder::EncodeTo(std::int64_t packets, std::vector<unsigned char>& bytes,
                                 std::vector<std::uint32_t>& lengths) {
  // Silence after the end, and a frame more for the last one's look at
  // what follows it.
  const std::int64_t wanted = (packets - packets_ + 1) * plan_.frame;
  const auto have = static_cast<std::int64_t>(pending_.size());
  if (wanted > have) pending_.insert(pending_.end(), static_cast<std::size_t>(wanted - have), 0);
  while (packets_ < packets) EncodeReady(bytes, lengths);
}

void OpusPacketEncoder::EncodeReady(std::vector<unsigned char>& bytes,
                                    std::vector<std::uint32_t>& lengths) {
  // A frame is encoded once the frame after it is in: a pulse goes only
  // into a frame with silence on both sides.
  const auto frame = static_cast<std::size_t>(plan_.frame);
  std::size_t at = 0;
  while (pending_.size() - at >= 2 * frame) {
    const std::span<const std::int16_t> now(pending_.data() + at, frame);
    const bool silent = Silent(now);
    const bool quiet = silent && last_silent_ && Silent({pending_.data() + at + frame, frame});
    EncodeFrame(now, quiet, bytes, lengths);
    last_silent_ = silent;
    at += frame;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void OpusPacketEncoder::EncodeFrame(std::span<const std::int16_t> frame, bool quiet,
                                    std::vector<unsigned char>& bytes,
                                    std::vector<std::uint32_t>& lengths) {
  const double length = static_cast<double>(frame.size());
  double pulse = 0;  // the pulse's sum
  if (quiet && after_mark_) {
    const double most = kMostPulse / 2 * length;
    pulse = std::clamp(-balance_, -most, most);
    after_mark_ = false;
  }
  if (!Silent(frame)) after_mark_ = true;
  // libopus's filter: out = in - m, then m = c in + (1 - c) m with
  // c = 6.3 * 3 Hz / rate and a tiny constant that keeps m off denormal
  // numbers. Run in the same float arithmetic, its inverse is in = out + m.
  const float coefficient = 6.3f * 3 / static_cast<float>(plan_.rate);
  const float keep = 1 - coefficient;
  constexpr float kVerySmall = 1e-30f;
  double recorded = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    recorded += frame[i];
    double sample = frame[i];
    if (pulse != 0) {
      sample += pulse / length *
                (1 - std::cos(2 * std::numbers::pi * (static_cast<double>(i) + 0.5) / length));
    }
    const float x = static_cast<float>(sample / 32768) + filter_memory_;
    filter_memory_ = coefficient * x + kVerySmall + keep * filter_memory_;
    input_[i] = x;
  }
  const int wanted = Silent(frame) ? kSilenceComplexity : plan_.complexity;
  if (wanted != complexity_) {
    const int set = opus_.encoder_ctl(encoder_, OPUS_SET_COMPLEXITY(wanted));
    if (set != OPUS_OK) Fail(opus_, set, where_, "complexity");
    complexity_ = wanted;
  }
  const std::size_t start = bytes.size();
  bytes.resize(start + kMaxPacketBytes);
  const opus_int32 got = opus_.encode_float(encoder_, input_.data(), plan_.frame,
                                            bytes.data() + start, kMaxPacketBytes);
  if (got < 0) Fail(opus_, got, where_, "samples");
  bytes.resize(start + static_cast<std::size_t>(got));
  lengths.push_back(static_cast<std::uint32_t>(got));
  ++packets_;
  // Decoded as a player decodes it, after the pre-skip.
  const int decoded = opus_.decode(decoder_, bytes.data() + start, got, decoded_.data(),
                                   plan_.frame, 0);
  if (decoded < 0) Fail(opus_, decoded, where_, "decoding");
  double played = 0;
  for (int i = 0; i < decoded; ++i) {
    if (skip_ > 0) {
      --skip_;
      continue;
    }
    played += decoded_[static_cast<std::size_t>(i)];
  }
  balance_ += played - recorded;
}

OggOpusEncoder::OggOpusEncoder(const OpusLibrary& opus, const OggLibrary& ogg,
                               const OpusPlan& plan, const std::string& title,
                               EncodedSink& sink, std::string where, const std::string& comment,
                               const SetTags& set)
    : plan_(plan),
      where_(std::move(where)),
      pages_(ogg, OpusHeaderFor(opus, plan, title, comment, set), sink, where_),
      packets_(opus, plan, where_) {}

void OggOpusEncoder::Encode(std::span<const std::int16_t> pcm) {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  samples_ += static_cast<std::int64_t>(pcm.size());
  packets_.Encode(pcm, bytes_, lengths_);
  Page();
}

void OggOpusEncoder::Page() {
  std::size_t at = 0;
  for (const std::uint32_t length : lengths_) {
    pages_.Add(std::span<const unsigned char>(bytes_).subspan(at, length));
    at += length;
  }
  bytes_.clear();
  lengths_.clear();
}

void OggOpusEncoder::Finish() {
  if (finished_) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  finished_ = true;
  packets_.EncodeTo(OpusPacketsFor(plan_, samples_), bytes_, lengths_);
  Page();
  pages_.Finish(samples_);
}

}  // namespace morsemid
