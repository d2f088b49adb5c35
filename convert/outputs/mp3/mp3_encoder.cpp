#include "convert/outputs/mp3/mp3_encoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <array>

#include "convert/outputs/mp3/lame_library.h"
#include "convert/outputs/mp3/mp3_info_tag.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

// Every bitrate of the three MPEG versions; the encoder takes those of
// its version at the rate.
constexpr std::array kBitrates{8,  16,  24,  32,  40,  48,  56,  64,  80,
                               96, 112, 128, 144, 160, 192, 224, 256, 320};

// libmp3lame's own reports would reach the terminal beside the program's:
// its failures come back as results, and the program says them once.
void SayNothing(const char*, va_list) {}

lame_global_flags* OpenEncoder(const LameLibrary& lame, int rate, int kbps) {
  lame_global_flags* encoder = lame.init();
  if (encoder == nullptr) return nullptr;
  lame.set_errorf(encoder, SayNothing);
  lame.set_debugf(encoder, SayNothing);
  lame.set_msgf(encoder, SayNothing);
  lame.set_in_samplerate(encoder, rate);
  lame.set_out_samplerate(encoder, rate);
  lame.set_num_channels(encoder, 1);
  lame.set_mode(encoder, MONO);
  lame.set_vbr(encoder, vbr_off);
  lame.set_brate(encoder, kbps);
  lame.set_write_vbr_tag(encoder, 1);
  // The tags are the program's to place: the gapless tag goes over the
  // first frame, after the ID3v2 tag.
  lame.set_write_id3tag_automatic(encoder, 0);
  return encoder;
}

bool TagFits(const LameLibrary& lame, int rate, int kbps) {
  return !Mp3TagFrame(lame, rate, kbps).empty();
}

// The bitrate libmp3lame gives for `kbps` at `rate` (the nearest of its
// version's), or 0.
int ActualBitrate(const LameLibrary& lame, int rate, int kbps) {
  lame_global_flags* encoder = OpenEncoder(lame, rate, kbps);
  if (encoder == nullptr) return 0;
  const int actual = lame.init_params(encoder) >= 0 ? lame.get_brate(encoder) : 0;
  lame.close(encoder);
  return actual;
}

}  // namespace

lame_global_flags* OpenMp3Encoder(const LameLibrary& lame, int rate, int kbps, bool tagged) {
  lame_global_flags* encoder = OpenEncoder(lame, rate, kbps);
  if (encoder != nullptr) lame.set_write_vbr_tag(encoder, tagged ? 1 : 0);
  return encoder;
}

Mp3Plan PlanMp3(const LameLibrary& lame, int rate, int kbps, std::int64_t leading_silence) {
  Mp3Plan plan;
  plan.bitrate_kbps = ActualBitrate(lame, rate, kbps);
  if (plan.bitrate_kbps == 0) plan.bitrate_kbps = kbps;
  if (TagFits(lame, rate, plan.bitrate_kbps)) {
    plan.tagged = true;
    return plan;
  }
  // The tag in a frame of its own, before the file's: a larger one.
  for (const int higher : kBitrates) {
    if (higher <= plan.bitrate_kbps || ActualBitrate(lame, rate, higher) != higher) continue;
    std::vector<unsigned char> frame = Mp3TagFrame(lame, rate, higher);
    if (!frame.empty()) {
      plan.tagged = true;
      plan.tag_kbps = higher;
      plan.tag_frame = std::move(frame);
      return plan;
    }
  }
  // The encoder's delay is the same at every bitrate: take it from an
  // encoder at this one.
  int delay = 0;
  if (lame_global_flags* encoder = OpenEncoder(lame, rate, plan.bitrate_kbps)) {
    if (lame.init_params(encoder) >= 0) delay = lame.get_encoder_delay(encoder);
    lame.close(encoder);
  }
  const int dropped = delay + kMp3DecoderDelay;
  plan.dropped = static_cast<int>(std::clamp<std::int64_t>(leading_silence, 0, dropped));
  return plan;
}

void SetMp3Tags(const LameLibrary& lame, lame_t encoder, const std::string& title,
                const std::string& comment, const SetTags& set_tags) {
  if (!title.empty()) lame.tag_set_title(encoder, title.c_str());
  if (!comment.empty()) lame.tag_set_comment(encoder, comment.c_str());
  if (!set_tags.album.empty()) lame.tag_set_album(encoder, set_tags.album.c_str());
  if (!set_tags.artist.empty()) lame.tag_set_artist(encoder, set_tags.artist.c_str());
  if (set_tags.track > 0) {
    std::string track = std::to_string(set_tags.track);
    if (set_tags.tracks > 0) {
      track += '/';
      track += std::to_string(set_tags.tracks);
    }
    lame.tag_set_track(encoder, track.c_str());
  }
}

std::optional<std::string> Mp3UnwritableReason() {
  std::string why;
  if (Lame(&why) != nullptr) return std::nullopt;
  return "MP3 files are written by libmp3lame, which cannot be loaded (" + why +
         "); install it (Debian: libmp3lame0)";
}

Mp3Encoder::Mp3Encoder(const LameLibrary& lame, int rate, const Mp3Plan& plan,
                       const std::string& title, EncodedSink& sink, std::string where,
                       const std::string& comment, const SetTags& set_tags)
    : lame_(lame), plan_(plan), sink_(sink), where_(std::move(where)), to_drop_(plan.dropped) {
  // A tag in a frame of its own is the program's to write: the encoder
  // writes none.
  encoder_ = OpenMp3Encoder(lame, rate, plan.bitrate_kbps, plan.tagged && plan.tag_kbps == 0);
  if (encoder_ == nullptr) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
  // The title in an ID3v1 tag at the end, as players have always found
  // it; libmp3lame adds an ID3v2 tag at the start only for a title too
  // long for that.
  lame.tag_init(encoder_);
  SetMp3Tags(lame, encoder_, title, comment, set_tags);
  try {
    errno = 0;
    const int set = lame.init_params(encoder_);
    // libmp3lame tells no cause; a failed allocation leaves ENOMEM.
    if (set < 0 && errno == ENOMEM) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
    Check(set, "settings");
    // Without the tag, the decoded file would run on past the recording by
    // the end padding less the decoder's delay: those last samples of the
    // closing silence are left out.
    if (!plan.tagged) hold_ = static_cast<std::size_t>(kLameEndPadding - kMp3DecoderDelay);
    const std::size_t size = lame.get_id3v2_tag(encoder_, nullptr, 0);
    std::vector<unsigned char> tag(size);
    if (size > 0 && lame.get_id3v2_tag(encoder_, tag.data(), tag.size()) == size) {
      sink_.Append(tag);
      tag_offset_ = static_cast<std::int64_t>(size);
    }
    if (plan.tag_kbps > 0) {
      // Room for the tag's frame, written over at the end.
      tag_ = plan.tag_frame;
      sink_.Append(std::vector<unsigned char>(tag_.size(), 0));
    }
  } catch (...) {
    lame.close(encoder_);
    throw;
  }
}

Mp3Encoder::~Mp3Encoder() {
  if (encoder_ != nullptr) lame_.close(encoder_);
}

void Mp3Encoder::Check(int result, const char* what) const {
  // -2: libmp3lame could not allocate its buffers.
  if (result == -2) throw ErrorStop("Out of memory", where_ + " (libmp3lame)");
  if (result < 0) {
    throw ErrorStop("Device I/O error",
                    where_ + " (libmp3lame: " + what + ", error " + std::to_string(result) + ")");
  }
}

void Mp3Encoder::Encode(std::span<const std::int16_t> pcm) {
  if (encoder_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  const auto skip = static_cast<std::size_t>(
      std::min<std::int64_t>(to_drop_, static_cast<std::int64_t>(pcm.size())));
  to_drop_ -= static_cast<std::int64_t>(skip);
  pcm = pcm.subspan(skip);
  if (hold_ == 0) return Feed(pcm);
  // The newest `hold_` samples stay back until more arrive.
  held_.insert(held_.end(), pcm.begin(), pcm.end());
  if (held_.size() <= hold_) return;
  const std::size_t ready = held_.size() - hold_;
  Feed(std::span<const std::int16_t>(held_).first(ready));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(ready));
}

void Mp3Encoder::Feed(std::span<const std::int16_t> pcm) {
  if (pcm.empty()) return;
  // libmp3lame's worst case: 1.25 times the samples and 7200 bytes.
  encoded_.resize(pcm.size() + pcm.size() / 4 + 7200);
  const int got = lame_.encode_buffer(encoder_, pcm.data(), nullptr, static_cast<int>(pcm.size()),
                                      encoded_.data(), static_cast<int>(encoded_.size()));
  Check(got, "samples");
  samples_ += static_cast<std::int64_t>(pcm.size());
  Music(std::span<const unsigned char>(encoded_).first(static_cast<std::size_t>(got)));
}

void Mp3Encoder::Music(std::span<const unsigned char> frames) {
  music_bytes_ += static_cast<std::int64_t>(frames.size());
  if (!tag_.empty()) music_crc_ = Mp3Crc16(music_crc_, frames);
  sink_.Append(frames);
}

void Mp3Encoder::Finish() {
  if (encoder_ == nullptr) throw IllegalFunctionCall(where_ + " (the encoder is closed)");
  encoded_.resize(16 * 1024);
  const int got = lame_.encode_flush(encoder_, encoded_.data(), static_cast<int>(encoded_.size()));
  Check(got, "last frames");
  Music(std::span<const unsigned char>(encoded_).first(static_cast<std::size_t>(got)));
  if (!tag_.empty()) {
    Mp3FileFigures figures;
    figures.frames = lame_.get_frame_num(encoder_);
    figures.bytes = static_cast<std::int64_t>(tag_.size()) + music_bytes_;
    figures.delay = lame_.get_encoder_delay(encoder_);
    figures.padding = figures.frames * lame_.get_framesize(encoder_) - figures.delay - samples_;
    figures.music_crc = music_crc_;
    figures.bitrate_kbps = plan_.bitrate_kbps;
    FillMp3Tag(tag_, figures);
    sink_.WriteAt(tag_offset_, tag_);
  } else if (plan_.tagged) {
    const std::size_t size = lame_.get_lametag_frame(encoder_, encoded_.data(), encoded_.size());
    if (size > 0) sink_.WriteAt(tag_offset_, std::span<const unsigned char>(encoded_).first(size));
  }
  const std::size_t size = lame_.get_id3v1_tag(encoder_, encoded_.data(), encoded_.size());
  if (size > 0 && size <= encoded_.size()) {
    sink_.Append(std::span<const unsigned char>(encoded_).first(size));
  }
  lame_.close(encoder_);
  encoder_ = nullptr;
}

void Mp3Encoder::Describe(AudioSummary& summary) const {
  summary.bitrate_kbps = plan_.bitrate_kbps;
}

}  // namespace morsemid
