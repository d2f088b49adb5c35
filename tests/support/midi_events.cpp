/*
 * Reads a MIDI file's bytes back into note and tempo events, without the code that wrote them. One
 * walk over the track collects both lists, and each public reader makes that walk anew and takes
 * what it needs. Damage is thrown as std::out_of_range wherever it is met and caught at the end of
 * the walk, where it becomes a test failure; the events read before it are kept.
 */
#include "support/midi_events.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "convert/midi/midi_header.h"
#include "convert/timing/keying_speed.h"
#include "convert/timing/speed_table.h"

namespace morsemid::testing {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return position_ >= bytes_.size(); }
  // The bounds check the other reads rest on: they all advance through here, so running off the
  // end throws.
  std::uint8_t Byte() {
    if (AtEnd()) throw std::out_of_range("the file ends early");
    return static_cast<std::uint8_t>(bytes_[position_++]);
  }
  // Seven bits a byte, highest first, the top bit meaning that more follow: 0x81 0x48 gives 1 *
  // 128 + 72 = 200 in 2 bytes.
  std::int64_t VariableLength(int& bytes_taken) {
    std::int64_t value = 0;
    bytes_taken = 0;
    std::uint8_t byte = 0;
    do {
      byte = Byte();
      value = (value << 7) | (byte & 0x7F);
      ++bytes_taken;
    } while ((byte & 0x80) != 0 && bytes_taken < 4);
    if ((byte & 0x80) != 0) throw std::out_of_range("a variable-length quantity past 4 bytes");
    return value;
  }
  void Skip(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Byte();
  }
  std::string_view Take(std::size_t count) {
    // Skipping first proves that the bytes exist before the view is cut.
    Skip(count);
    return bytes_.substr(position_ - count, count);
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

struct TrackRead {
  std::vector<NoteEventRead> notes;
  std::vector<TempoEventRead> tempos;
};

TrackRead TrackOf(std::string_view file) {
  TrackRead track;
  std::vector<NoteEventRead>& events = track.notes;
  Reader reader(file);
  try {
    if (reader.Take(4) != "MThd") throw std::out_of_range("no header chunk");
    // Four bytes of chunk length and the six of the header's data.
    reader.Skip(10);
    if (reader.Take(4) != "MTrk") throw std::out_of_range("no track chunk");
    // The track's length is passed over; the end of track event ends the walk.
    reader.Skip(4);
    std::int64_t ticks = 0;
    while (true) {
      int delta_bytes = 0;
      // Deltas add up over all events, meta events included, so ticks count from the start of the
      // track.
      ticks += reader.VariableLength(delta_bytes);
      const std::uint8_t status = reader.Byte();
      if (status == 0xFF) {
        const std::uint8_t type = reader.Byte();
        int length_bytes = 0;
        const auto length = static_cast<std::size_t>(reader.VariableLength(length_bytes));
        const std::string_view data = reader.Take(length);
        if (type == 0x51) {
          if (length != 3) throw std::out_of_range("a tempo of " + std::to_string(length) + " bytes");
          const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
          // Big-endian: 0x07 0xA1 0x20 gives 500000 microseconds, which is 120 quarter notes a
          // minute.
          track.tempos.push_back({ticks, byte(0) << 16 | byte(1) << 8 | byte(2)});
        }
        if (type == 0x2F) break;  // end of track
      } else if ((status & 0xF0) == 0xC0) {
        reader.Skip(1);
      } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
        reader.Skip(2);
        events.push_back({ticks, delta_bytes, status});
      } else {
        // A data byte under running status lands here too, being below 0x80.
        throw std::out_of_range("an unexpected status byte " + std::to_string(status));
      }
    }
    if (!reader.AtEnd()) throw std::out_of_range("bytes after the end of track");
  } catch (const std::out_of_range& error) {
    ADD_FAILURE() << "malformed MIDI file: " << error.what();
  }
  return track;
}

}  // namespace

std::vector<NoteEventRead> NoteEventsOf(std::string_view file) { return TrackOf(file).notes; }

std::vector<TempoEventRead> TempoEventsOf(std::string_view file) { return TrackOf(file).tempos; }

double PlayingMicrosecondsOf(std::string_view file) {
  const TrackRead track = TrackOf(file);
  if (track.notes.empty() || track.tempos.empty()) return 0;
  // The walk skips the header's division, so this must match the file's.
  constexpr double kTicksPerQuarter = 240;
  double microseconds = 0;
  const std::int64_t end = track.notes.back().ticks;
  for (std::size_t i = 0; i < track.tempos.size(); ++i) {
    const std::int64_t from = track.tempos[i].ticks;
    // A tempo holds until the next one, the last until the final note event. With 500000 set at
    // tick 0 and the last note at 480, that is 480 * 500000 / 240 = 1000000 microseconds.
    const std::int64_t to = i + 1 < track.tempos.size() ? track.tempos[i + 1].ticks : end;
    microseconds += static_cast<double>(std::min(to, end) - from) *
                    static_cast<double>(track.tempos[i].microseconds) / kTicksPerQuarter;
  }
  return microseconds;
}

std::string StandardHeader(int wpm) {
  // Only the speed is set; the spacing stays at KeyingSpeed's defaults.
  KeyingSpeed speed;
  speed.wpm = wpm;
  return MidiHeader(MicrosecondsPerUnit(wpm), SpeedLabel(speed));
}

}  // namespace morsemid::testing
