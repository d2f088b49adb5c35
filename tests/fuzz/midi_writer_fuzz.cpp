// The MIDI writer fed random timelines, under any timing: the file it
// writes must always parse. The header chunk and the track chunk's length
// are right, every event is a note event of the key with a delta of at
// least two bytes, note-ons and note-offs alternate, the last event is a
// note-off, and the track ends with its end-of-track event.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/files/byte_sink.h"
#include "convert/midi/midi_file.h"
#include "convert/midi/midi_header.h"
#include "convert/timing/keying_speed.h"
#include "convert/outputs/midi/midi_writer.h"
#include "convert/timing/timing.h"

namespace {

void Check(bool property) {
  if (!property) std::abort();
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                    static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                    static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 3]));
}

// The timing: the first bytes stretch the gaps between signs and words by
// up to 40 units, in steps of a hundredth, or leave the standard rule.
morsemid::Timing TimingFrom(const std::uint8_t*& data, std::size_t& size) {
  morsemid::Timing timing = morsemid::StandardTiming(2 + (size > 0 ? data[0] % 19 : 0));
  if (size >= 3 && data[0] & 0x80) {
    timing.units[static_cast<std::size_t>(morsemid::Stretch::kLetterGap)] += data[1] * 0.01;
    timing.units[static_cast<std::size_t>(morsemid::Stretch::kWordGap)] += data[2] * 0.16;
  }
  const std::size_t used = size >= 3 ? 3 : size;
  data += used;
  size -= used;
  return timing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const morsemid::Timing timing = TimingFrom(data, size);
  // An opening gap, then for every byte a tone and the gap after it: the
  // alternation the keyer always gives.
  std::vector<morsemid::Stretch> timeline{morsemid::Stretch::kLetterGap};
  for (std::size_t i = 0; i < size; ++i) {
    timeline.push_back(data[i] & 1 ? morsemid::Stretch::kDash : morsemid::Stretch::kDot);
    constexpr morsemid::Stretch kGaps[] = {morsemid::Stretch::kElementGap,
                                           morsemid::Stretch::kLetterGap,
                                           morsemid::Stretch::kWordGap};
    timeline.push_back(kGaps[(data[i] >> 1) % 3]);
  }
  morsemid::MemorySink sink;
  morsemid::KeyingSpeed speed;
  speed.wpm = timing.wpm;
  morsemid::MidiWriter writer(sink, timing, morsemid::MidiHeader(timing.unit_microseconds, morsemid::SpeedLabel(speed)));
  // In pieces, as the keyer writes it.
  for (std::size_t at = 0; at < timeline.size(); at += 7) {
    const std::size_t count = std::min<std::size_t>(7, timeline.size() - at);
    writer.Write(std::span(timeline).subspan(at, count));
  }
  const std::uint32_t length = writer.Finish();
  const std::string& file = sink.bytes();
  Check(file.size() == length);
  Check(file.compare(0, 4, "MThd") == 0 && BigEndian(file, 4) == 6);
  Check(file.compare(14, 4, "MTrk") == 0 && BigEndian(file, 18) == file.size() - 22);
  std::size_t at = morsemid::kHeaderSize;
  std::size_t events = 0;
  while (at < file.size() - 4) {
    std::size_t delta_size = 0;
    while (static_cast<unsigned char>(file[at + delta_size]) & 0x80) ++delta_size;
    ++delta_size;
    Check(delta_size >= 2 && delta_size <= 4);
    at += delta_size;
    const bool last = at + 3 == file.size() - 4;
    const auto status = static_cast<std::uint8_t>(file[at]);
    Check(status == (events % 2 == 0 && !last ? morsemid::kNoteOn : morsemid::kNoteOff));
    Check(static_cast<std::uint8_t>(file[at + 1]) == morsemid::kMorseKey);
    Check(static_cast<std::uint8_t>(file[at + 2]) == morsemid::kVelocity);
    at += 3;
    ++events;
  }
  Check(at == file.size() - 4);
  Check(events == timeline.size());
  Check(file.compare(file.size() - 4, 4, std::string("\x00\xFF\x2F\x00", 4)) == 0);
  return 0;
}
