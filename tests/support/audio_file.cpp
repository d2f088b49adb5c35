/*
 * Test helpers that read audio back in and build the timelines and timings to compare it with.
 * ReadAudio goes through libsndfile. DecodedByFfmpeg has a shell command write raw samples beside
 * the input, and DecodedBy runs that command and reads its file. Failures are recorded as test
 * failures without throwing, so callers may go on with empty or partial results.
 */
#include "support/audio_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace morsemid::testing {

DecodedAudio ReadAudio(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    ADD_FAILURE() << "libsndfile cannot read " << path << ": " << sf_strerror(nullptr);
    return {};
  }
  DecodedAudio audio;
  audio.sample_rate = info.samplerate;
  audio.channels = info.channels;
  audio.format = info.format;
  audio.frames = info.frames;
  if (const char* title = sf_get_string(file, SF_STR_TITLE)) audio.title = title;
  std::vector<std::int16_t> block(64 * 1024);
  while (true) {
    // This counts single values, not frames, so the samples of a stereo file come out interleaved.
    const sf_count_t got = sf_read_short(file, block.data(), static_cast<sf_count_t>(block.size()));
    if (got <= 0) break;
    audio.samples.insert(audio.samples.end(), block.begin(), block.begin() + got);
  }
  sf_close(file);
  return audio;
}

// {".-", " ", "."} gives letter gap, dot, element gap, dash, word gap, dot, letter gap.
std::vector<Stretch> Keyed(const std::vector<std::string_view>& signs) {
  std::vector<Stretch> timeline{Stretch::kLetterGap};
  for (std::size_t i = 0; i < signs.size(); ++i) {
    if (signs[i] == " ") continue;
    for (std::size_t e = 0; e < signs[i].size(); ++e) {
      if (e > 0) timeline.push_back(Stretch::kElementGap);
      timeline.push_back(signs[i][e] == '.' ? Stretch::kDot : Stretch::kDash);
    }
    const bool blank_follows = i + 1 < signs.size() && signs[i + 1] == " ";
    timeline.push_back(blank_follows ? Stretch::kWordGap : Stretch::kLetterGap);
  }
  return timeline;
}

Timing TimingAt(int wpm) {
  Timing timing;
  timing.wpm = wpm;
  // Whole microseconds, rounded down: 60000 at 20 words per minute, 171428 at 7. `wpm` must not be
  // 0.
  timing.unit_microseconds = 1'200'000 / wpm;
  timing.units = {1, 3, 1, 3, 7};
  return timing;
}

bool Installed(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::int16_t> DecodedBy(const std::string& command, const std::string& raw) {
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Unsigned bytes keep a low byte of 0x80 or more from sign-extending over the high one: 0x34
    // 0x12 gives 0x1234.
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

std::vector<std::int16_t> DecodedByFfmpeg(const std::string& path, int rate) {
  const std::string raw = path + ".raw";
  return DecodedBy("ffmpeg -v error -y -i '" + path + "' -ar " + std::to_string(rate) +
                       " -f s16le -acodec pcm_s16le '" + raw + "'",
                   raw);
}

}  // namespace morsemid::testing
