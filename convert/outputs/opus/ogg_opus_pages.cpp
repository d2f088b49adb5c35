#include "convert/outputs/opus/ogg_opus_pages.h"

#include <cstring>
#include <string_view>

#include "convert/outputs/opus/opus_library.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutText(std::vector<unsigned char>& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Each packet starts from its magic, not from an empty vector, which
// GCC 12 misjudges as inserted into out of bounds.
std::vector<unsigned char> StartedWith(std::string_view magic) {
  return std::vector<unsigned char>(magic.begin(), magic.end());
}

void PutComment(std::vector<unsigned char>& bytes, std::string_view text) {
  PutLittleEndian(bytes, text.size(), 4);
  PutText(bytes, text);
}

// The stream's serial number, from what the stream holds: the same text
// at the same settings gives the same file, on a pipe or in a file.
int SerialFor(const OggOpusHeader& header) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  auto mix = [&](std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  };
  mix(header.title);
  mix(std::to_string(header.input_rate));
  int serial = 0;
  std::memcpy(&serial, &hash, sizeof serial);
  return serial;
}

}  // namespace

std::vector<unsigned char> OpusHeadPacket(const OggOpusHeader& header) {
  std::vector<unsigned char> bytes = StartedWith("OpusHead");
  bytes.push_back(1);  // version
  bytes.push_back(1);  // one channel
  PutLittleEndian(bytes, static_cast<std::uint64_t>(header.pre_skip), 2);
  PutLittleEndian(bytes, static_cast<std::uint64_t>(header.input_rate), 4);
  PutLittleEndian(bytes, 0, 2);  // no output gain
  bytes.push_back(0);            // mapping family 0: mono or stereo, no table
  return bytes;
}

std::vector<unsigned char> OpusTagsPacket(const OggOpusHeader& header) {
  std::vector<unsigned char> bytes = StartedWith("OpusTags");
  PutComment(bytes, header.vendor);
  const auto set = VorbisCommentsOf(header.set);
  PutLittleEndian(bytes, 1 + (header.title.empty() ? 0 : 1) + (header.comment.empty() ? 0 : 1) + set.size(),
                  4);
  if (!header.title.empty()) PutComment(bytes, "TITLE=" + header.title);
  if (!header.comment.empty()) PutComment(bytes, "COMMENT=" + header.comment);
  for (const auto& [name, value] : set) PutComment(bytes, name + "=" + value);
  PutComment(bytes, "ENCODER=morsemid");
  return bytes;
}

OggOpusPages::OggOpusPages(const OggLibrary& ogg, const OggOpusHeader& header, EncodedSink& sink,
                           std::string where)
    : ogg_(ogg), header_(header), sink_(sink), where_(std::move(where)) {
  if (ogg_.stream_init(&stream_, SerialFor(header_)) != 0) {
    throw ErrorStop("Out of memory", where_ + " (libogg)");
  }
  try {
    // Each header on a page of its own, as decoders expect.
    std::vector<unsigned char> head = OpusHeadPacket(header_);
    ogg_packet packet{};
    packet.packet = head.data();
    packet.bytes = static_cast<long>(head.size());
    packet.b_o_s = 1;
    if (ogg_.packetin(&stream_, &packet) != 0) throw ErrorStop("Out of memory", where_ + " (libogg)");
    WritePages(true);
    std::vector<unsigned char> tags = OpusTagsPacket(header_);
    packet = ogg_packet{};
    packet.packet = tags.data();
    packet.bytes = static_cast<long>(tags.size());
    packet.packetno = 1;
    if (ogg_.packetin(&stream_, &packet) != 0) throw ErrorStop("Out of memory", where_ + " (libogg)");
    WritePages(true);
  } catch (...) {
    ogg_.stream_clear(&stream_);
    throw;
  }
}

OggOpusPages::~OggOpusPages() { ogg_.stream_clear(&stream_); }

void OggOpusPages::Add(std::span<const unsigned char> packet) {
  if (holding_) Put(held_, (packets_ + 1) * header_.packet_samples, false);
  held_.assign(packet.begin(), packet.end());
  holding_ = true;
}

void OggOpusPages::Finish(std::int64_t samples) {
  // The end as the 48 kHz position of the recording's last sample, after
  // the pre-skip.
  const std::int64_t end =
      header_.pre_skip + samples * kOpusClockHz / header_.input_rate;
  if (holding_) {
    Put(held_, end, true);
  } else {
    // No sound at all: an empty last page still closes the stream.
    Put({}, end, true);
  }
  holding_ = false;
  WritePages(true);
}

void OggOpusPages::Put(std::span<const unsigned char> bytes, std::int64_t granule, bool last) {
  ogg_packet packet{};
  // libogg copies the packet's bytes and never writes to them.
  packet.packet = const_cast<unsigned char*>(bytes.data());
  packet.bytes = static_cast<long>(bytes.size());
  packet.e_o_s = last ? 1 : 0;
  packet.granulepos = granule;
  packet.packetno = 2 + packets_;
  if (ogg_.packetin(&stream_, &packet) != 0) throw ErrorStop("Out of memory", where_ + " (libogg)");
  ++packets_;
  WritePages(packets_ % kOpusPacketsPerPage == 0);
}

void OggOpusPages::WritePages(bool flush) {
  ogg_page page{};
  while ((flush ? ogg_.flush(&stream_, &page) : ogg_.pageout(&stream_, &page)) != 0) {
    sink_.Append({page.header, static_cast<std::size_t>(page.header_len)});
    sink_.Append({page.body, static_cast<std::size_t>(page.body_len)});
  }
}

}  // namespace morsemid
