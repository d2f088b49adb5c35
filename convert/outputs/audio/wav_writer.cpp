/*
 * Builds a 16-bit PCM WAV file strictly front to back. The constructor makes the tags before the
 * header, because the header counts their length, and appends the header at once. Write and Speak
 * feed the renderer, whose callback brings each finished block to WriteBlock; Finish flushes the
 * renderer, checks the sample count and appends the tags. bytes_ grows with everything appended,
 * so it ends as the file's length.
 */
#include "convert/outputs/audio/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>

#include "core/error_stop.h"
#include "core/interrupt.h"

namespace morsemid {
namespace {

constexpr int kBytesPerSample = 2;  // 16-bit mono
constexpr std::uint16_t kPcmFormatTag = 1;
constexpr std::uint64_t kMostRiffBytes = 0xFFFFFFFF;
// "RIFF", its size and "WAVE" take 12 bytes, the fmt chunk 24 and the data chunk's header 8.
constexpr std::size_t kRiffHeaderBytes = 44;
// The same 44 bytes and a ds64 chunk of 36: 8 of chunk header, 28 of content.
constexpr std::size_t kRf64HeaderBytes = 80;

// Lowest byte first, and bits above `size` bytes are dropped: 44100 (0xAC44) in 4 bytes goes out
// as 44 AC 00 00.
void PutLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutChunkHeader(std::string& bytes, std::string_view id, std::uint64_t size) {
  bytes += id;
  PutLittleEndian(bytes, size, 4);
}

// The "fmt " chunk: plain PCM, one channel, 16 bits.
void PutFormatChunk(std::string& bytes, int sample_rate) {
  PutChunkHeader(bytes, "fmt ", 16);
  PutLittleEndian(bytes, kPcmFormatTag, 2);
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, static_cast<std::uint64_t>(sample_rate), 4);
  PutLittleEndian(bytes, static_cast<std::uint64_t>(sample_rate) * kBytesPerSample, 4);
  PutLittleEndian(bytes, kBytesPerSample, 2);
  PutLittleEndian(bytes, 8 * kBytesPerSample, 2);
}

// One string of the INFO list, with its terminating NUL, padded to an even
// length as every chunk is.
void PutInfoString(std::string& bytes, std::string_view id, std::string_view text) {
  // The size counts the NUL but not the padding byte: "morsemid" is stored with size 9, then
  // padded, 18 bytes in all with the chunk header.
  PutChunkHeader(bytes, id, text.size() + 1);
  bytes += text;
  bytes += '\0';
  if ((text.size() + 1) % 2 != 0) bytes += '\0';
}

}  // namespace

std::string WavHeader(std::int64_t samples, int sample_rate, std::uint64_t tail_bytes) {
  const std::uint64_t data_bytes = static_cast<std::uint64_t>(samples) * kBytesPerSample;
  // Everything after "RIFF" and its size: "WAVE", fmt, the data chunk, the tail.
  const std::uint64_t riff_bytes = kRiffHeaderBytes - 8 + data_bytes + tail_bytes;
  std::string bytes;
  // The data length is smaller than riff_bytes, so this one test covers both 32-bit size fields. 2
  // 880 000 samples without a tail make 5 760 000 data bytes and a riff_bytes of 5 760 036.
  if (riff_bytes <= kMostRiffBytes) {
    PutChunkHeader(bytes, "RIFF", riff_bytes);
    bytes += "WAVE";
    PutFormatChunk(bytes, sample_rate);
    PutChunkHeader(bytes, "data", data_bytes);
    return bytes;
  }
  // RF64: the 32-bit sizes say "see ds64", which holds them in 64 bits.
  PutChunkHeader(bytes, "RF64", kMostRiffBytes);
  bytes += "WAVE";
  PutChunkHeader(bytes, "ds64", 28);
  // riff_bytes was counted for the 44-byte header; the ds64 chunk makes this one 36 bytes longer.
  PutLittleEndian(bytes, riff_bytes + (kRf64HeaderBytes - kRiffHeaderBytes), 8);
  PutLittleEndian(bytes, data_bytes, 8);
  PutLittleEndian(bytes, static_cast<std::uint64_t>(samples), 8);
  PutLittleEndian(bytes, 0, 4);  // no table of other chunks' sizes
  PutFormatChunk(bytes, sample_rate);
  PutChunkHeader(bytes, "data", kMostRiffBytes);
  return bytes;
}

std::string WavTags(std::string_view title, std::string_view comment, const SetTags& set) {
  std::string list = "INFO";
  if (!title.empty()) PutInfoString(list, "INAM", title);
  if (!comment.empty()) PutInfoString(list, "ICMT", comment);
  if (!set.album.empty()) PutInfoString(list, "IPRD", set.album);
  if (!set.artist.empty()) PutInfoString(list, "IART", set.artist);
  if (set.track > 0) PutInfoString(list, "ITRK", std::to_string(set.track));
  PutInfoString(list, "ISFT", "morsemid");
  std::string bytes;
  // The list is "INFO" and entries padded to even lengths, so its size is even and the LIST chunk
  // needs no padding of its own.
  PutChunkHeader(bytes, "LIST", list.size());
  return bytes + list;
}

WavWriter::WavWriter(ByteSink& sink, const Timing& timing, const AudioSettings& settings,
                     std::int64_t total_samples)
    : sink_(sink),
      sample_rate_(settings.sample_rate),
      total_samples_(total_samples),
      tags_(WavTags(settings.title, settings.comment, settings.set)),
      renderer_(timing, settings.tone_hz, settings.sample_rate, settings.rise_ms,
                [this](std::span<const std::int16_t> block) { WriteBlock(block); },
                ToneRenderer::kBlockSamples, settings.stages) {
  const std::string header = WavHeader(total_samples, sample_rate_, tags_.size());
  sink_.Append(header);
  bytes_ = header.size();
}

void WavWriter::Write(std::span<const Stretch> stretches) {
  EndIfSignalled();
  renderer_.Write(stretches);
}

void WavWriter::Speak(std::span<const std::int16_t> samples, int) {
  EndIfSignalled();
  renderer_.Speak(samples);
}

// The view returned points into `samples` or into `scratch`, so it holds only until either is
// changed or freed.
std::string_view LittleEndianSamples(std::span<const std::int16_t> samples, std::string& scratch) {
  if constexpr (std::endian::native == std::endian::little) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * kBytesPerSample};
  }
  scratch.resize(samples.size() * kBytesPerSample);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Taken as unsigned, so that the shift below yields the plain high byte for negative samples
    // too: -2 becomes 0xFFFE, stored as FE FF.
    const auto sample = static_cast<std::uint16_t>(samples[i]);
    scratch[2 * i] = static_cast<char>(sample & 0xFF);
    scratch[2 * i + 1] = static_cast<char>(sample >> 8);
  }
  return scratch;
}

void WavWriter::WriteBlock(std::span<const std::int16_t> block) {
  const std::string_view bytes = LittleEndianSamples(block, block_bytes_);
  sink_.Append(bytes);
  bytes_ += bytes.size();
}

AudioSummary WavWriter::Finish() {
  // Must come before the check and the tags: the renderer may still deliver its last samples
  // through WriteBlock, and they belong ahead of the tags.
  renderer_.Finish();
  // The header went out first with total_samples_ in it, and nothing written can be changed, so a
  // different count has to stop here.
  if (renderer_.samples() != total_samples_) {
    throw IllegalFunctionCall("while writing the WAV file (" + std::to_string(renderer_.samples()) +
                              " samples keyed, " + std::to_string(total_samples_) + " counted)");
  }
  sink_.Append(tags_);
  bytes_ += tags_.size();
  AudioSummary summary;
  summary.samples = renderer_.samples();
  summary.seconds = static_cast<double>(renderer_.samples()) / sample_rate_;
  summary.bytes = static_cast<std::int64_t>(bytes_);
  summary.rise_ms = renderer_.edge().samples * 1000.0 / sample_rate_;
  summary.rise_shortened = renderer_.edge().shortened;
  return summary;
}

}  // namespace morsemid
