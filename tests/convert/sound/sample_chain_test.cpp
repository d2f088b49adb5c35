#include "convert/sound/sample_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "convert/convert_file.h"
#include "convert/files/byte_sink.h"
#include "convert/morse/morse_keying.h"
#include "convert/outputs/audio/wav_pieces.h"
#include "convert/outputs/audio/wav_writer.h"
#include "convert/outputs/encoding/audio_settings.h"
#include "convert/outputs/output_table.h"
#include "convert/outputs/play/play_writer.h"
#include "convert/sound/tone_renderer.h"
#include "convert/timing/keying_speed.h"
#include "support/audio_file.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::ReadAudio;

// A stage that adds a small mark to every sample that depends on its
// index in the recording alone, and notes the blocks it was given.
struct Blocks {
  std::vector<std::int64_t> firsts;
  std::int64_t samples = 0;
  // Whether the blocks followed each other from the recording's start.
  bool Contiguous() const {
    std::int64_t next = 0;
    for (std::size_t i = 0; i + 1 < firsts.size(); ++i) {
      if (firsts[i] != next) return false;
      next = firsts[i + 1];
    }
    return firsts.empty() || firsts.front() == 0;
  }
};

std::int16_t MarkOf(std::int64_t index) { return static_cast<std::int16_t>(index % 16 - 8); }

class IndexMark : public SampleStage {
 public:
  explicit IndexMark(Blocks* blocks) : blocks_(blocks) {}
  void Process(std::span<float> samples, std::int64_t first) override {
    if (blocks_ != nullptr) {
      blocks_->firsts.push_back(first);
      blocks_->samples += static_cast<std::int64_t>(samples.size());
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] += static_cast<float>(MarkOf(first + static_cast<std::int64_t>(i))) / 32768.0F;
    }
  }

 private:
  Blocks* blocks_;
};

class Gain : public SampleStage {
 public:
  explicit Gain(float gain) : gain_(gain) {}
  void Process(std::span<float> samples, std::int64_t) override {
    for (float& sample : samples) sample *= gain_;
  }

 private:
  float gain_;
};

class Offset : public SampleStage {
 public:
  explicit Offset(float by) : by_(by) {}
  void Process(std::span<float> samples, std::int64_t) override {
    for (float& sample : samples) sample += by_;
  }

 private:
  float by_;
};

template <class Stage, class... Arguments>
StageMaker Making(Arguments... arguments) {
  return [=](const StageRecording&) { return std::make_unique<Stage>(arguments...); };
}

std::vector<std::int16_t> Through(const SampleStages& stages, std::vector<std::int16_t> samples) {
  SampleChain chain(stages, {740, 8000});
  chain.Process(std::span<std::int16_t>(samples), 0);
  return samples;
}

TEST(SampleChainTest, WithoutStagesOrWithOnesThatChangeNothingEverySampleStaysAsItIs) {
  std::vector<std::int16_t> every;
  for (int value = -32768; value <= 32767; ++value) every.push_back(static_cast<std::int16_t>(value));
  EXPECT_EQ(Through({}, every), every);
  EXPECT_EQ(Through({Making<Gain>(1.0F)}, every), every);
  EXPECT_EQ(Through({Making<Offset>(0.0F), Making<Gain>(1.0F)}, every), every);
}

// The floats come back to the nearest sample, held within 16 bits; a
// stage that gives no number gives silence.
TEST(SampleChainTest, SamplesComeBackRoundedAndWithinSixteenBits) {
  struct Case {
    const char* name;
    SampleStages stages;
    std::vector<std::int16_t> in;
    std::vector<std::int16_t> out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases{
      {"half, a tie away from 0", {Making<Gain>(0.5F)}, {3, 5, -3, 100, 1, -1}, {2, 3, -2, 50, 1, -1}},
      {"doubled past full scale", {Making<Gain>(2.0F)}, {20000, -20000, 16384, -16384}, {32767, -32768, 32767, -32768}},
      {"a quarter sample more", {Making<Offset>(0.25F / 32768)}, {0, -1, 7}, {0, -1, 7}},
      {"three quarters more", {Making<Offset>(0.75F / 32768)}, {0, -1, 7}, {1, 0, 8}},
      {"no number", {Making<Offset>(nan)}, {1000, -1000}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Through(c.stages, c.in), c.out);
  }
}

TEST(SampleChainTest, StagesRunInTheOrderGiven) {
  const std::vector<std::int16_t> in{100, -100};
  EXPECT_EQ(Through({Making<Offset>(10.0F / 32768), Making<Gain>(2.0F)}, in),
            (std::vector<std::int16_t>{220, -180}));
  EXPECT_EQ(Through({Making<Gain>(2.0F), Making<Offset>(10.0F / 32768)}, in),
            (std::vector<std::int16_t>{210, -190}));
}

// Each chain is made of stages of its own: one recording's stage never
// sees another's samples.
TEST(SampleChainTest, EveryChainMakesItsOwnStages) {
  Blocks first_blocks;
  Blocks second_blocks;
  Blocks* into = &first_blocks;
  const SampleStages stages{
      [&into](const StageRecording&) { return std::make_unique<IndexMark>(into); }};
  SampleChain first(stages, {740, 8000});
  into = &second_blocks;
  SampleChain second(stages, {740, 8000});
  std::vector<std::int16_t> samples(10, 0);
  first.Process(std::span<std::int16_t>(samples), 0);
  second.Process(std::span<std::int16_t>(samples), 5);
  EXPECT_EQ(first_blocks.firsts, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(second_blocks.firsts, (std::vector<std::int64_t>{5}));
}

// The renderer hands every block through the chain with its place in the
// recording, whatever the block's size.
TEST(SampleChainTest, TheRendererRunsEveryBlockThroughTheChainAtItsPlace) {
  const Timing timing = TimingFor({20, std::nullopt, 0, {}});
  const std::vector<Stretch> stretches{Stretch::kLetterGap, Stretch::kDot,  Stretch::kElementGap,
                                       Stretch::kDash,      Stretch::kWordGap};
  const auto render = [&](const SampleStages& stages, std::size_t block) {
    std::vector<std::int16_t> out;
    ToneRenderer renderer(
        timing, 740, 8000, 5,
        [&](std::span<const std::int16_t> samples) { out.insert(out.end(), samples.begin(), samples.end()); },
        block, stages);
    renderer.Write(stretches);
    renderer.Finish();
    return out;
  };
  const std::vector<std::int16_t> plain = render({}, ToneRenderer::kBlockSamples);
  for (const std::size_t block : {std::size_t{1}, std::size_t{80}, std::size_t{1000}, ToneRenderer::kBlockSamples}) {
    SCOPED_TRACE(block);
    Blocks blocks;
    const std::vector<std::int16_t> marked = render({Making<IndexMark>(&blocks)}, block);
    ASSERT_EQ(marked.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(marked[i], plain[i] + MarkOf(static_cast<std::int64_t>(i))) << "sample " << i;
    }
    EXPECT_TRUE(blocks.Contiguous());
    EXPECT_EQ(blocks.samples, static_cast<std::int64_t>(plain.size()));
  }
  // Each stage is made for the recording's tone and rate.
  StageRecording made_for;
  render({[&made_for](const StageRecording& recording) -> std::unique_ptr<SampleStage> {
           made_for = recording;
           return nullptr;
         }},
         ToneRenderer::kBlockSamples);
  EXPECT_EQ(made_for.tone_hz, 740);
  EXPECT_EQ(made_for.sample_rate, 8000);
}

// Every audio sink gets the chain's samples: the files written in order
// and in pieces on several cores (each piece's samples marked at their
// place in the whole recording), and the sound server's stream.
class StagesInOutputsTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::string text;
    // About two minutes at 40 WPM: long enough to be cut into pieces.
    for (int i = 0; i < 80; ++i) text += i == 0 ? "PARIS" : " PARIS";
    WriteFile("IN.TXT", text);
  }

  static ConversionRequest Request(const char* format, const char* output, int jobs) {
    ConversionRequest request;
    request.input_name = "IN.TXT";
    request.output_name = output;
    request.output_named = true;
    request.wpm = 40;
    request.format = HandlerNamed(format);
    request.settings.sample_rate = 8000;
    request.settings.jobs = jobs;
    return request;
  }
};

struct FileCase {
  const char* format;
  int jobs;
};

TEST_F(StagesInOutputsTest, AStageChangesTheSamplesOfEveryFileAtTheirPlaceInTheRecording) {
  ConversionListener nobody;
  ConvertFile(Request("wav", "PLAIN.WAV", 1), nobody);
  const std::vector<std::int16_t> plain = ReadAudio("PLAIN.WAV").samples;
  // Longer than one core takes on, and than one piece of a WAV file.
  ASSERT_GT(static_cast<std::int64_t>(plain.size()), kOneCoreSeconds * 8000);
  ASSERT_GT(static_cast<std::int64_t>(plain.size()), WavPieceWriter::kPieceSamples);
  for (const FileCase c : {FileCase{"wav", 1}, FileCase{"wav", 3}, FileCase{"flac", 1},
                           FileCase{"flac", 3}}) {
    SCOPED_TRACE(std::string(c.format) + " on " + std::to_string(c.jobs) + " jobs");
    Blocks blocks;
    ConversionRequest request = Request(c.format, "MARKED", c.jobs);
    request.settings.stages.push_back(Making<IndexMark>(&blocks));
    ConvertFile(request, nobody);
    const std::vector<std::int16_t> marked = ReadAudio("MARKED").samples;
    ASSERT_EQ(marked.size(), plain.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (marked[i] != plain[i] + MarkOf(static_cast<std::int64_t>(i))) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(blocks.Contiguous());
    EXPECT_EQ(blocks.samples, static_cast<std::int64_t>(plain.size()));
  }
}

// The timeline straight into a renderer with no chain: the samples as
// rendered.
class Rendered : public TimelineWriter {
 public:
  Rendered(const Timing& timing, int rate)
      : renderer_(timing, kDefaultToneHz, rate, kDefaultRiseMs,
                  [this](std::span<const std::int16_t> block) {
                    samples.insert(samples.end(), block.begin(), block.end());
                  }) {}
  void Write(std::span<const Stretch> stretches) override { renderer_.Write(stretches); }
  void Speak(std::span<const std::int16_t> spoken, int) override { renderer_.Speak(spoken); }
  void Finish() { renderer_.Finish(); }
  std::vector<std::int16_t> samples;

 private:
  ToneRenderer renderer_;
};

// An empty chain, or one whose stage changes nothing, leaves the WAV file
// byte for byte what the renderer's samples make of it without a chain:
// its header, the samples as rendered, its tags.
TEST_F(StagesInOutputsTest, WithoutAStageAWavFileIsByteForByteTheRenderersSamples) {
  ConversionListener nobody;
  const ConversionRequest plain = Request("wav", "EMPTY.WAV", 1);
  Rendered rendered(TimingFor(plain.speed()), 8000);
  KeyText(ReadFile("IN.TXT"), rendered, nobody);
  rendered.Finish();
  std::string scratch;
  const std::string tags = WavTags(AudioTitle("IN.TXT", plain.speed()));
  const std::string expected =
      WavHeader(static_cast<std::int64_t>(rendered.samples.size()), 8000, tags.size()) +
      std::string(LittleEndianSamples(rendered.samples, scratch)) + tags;
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    ConvertFile(Request("wav", "EMPTY.WAV", jobs), nobody);
    ConversionRequest unchanged = Request("wav", "UNCHANGED.WAV", jobs);
    unchanged.settings.stages.push_back(Making<Gain>(1.0F));
    ConvertFile(unchanged, nobody);
    EXPECT_TRUE(ReadFile("EMPTY.WAV") == expected);
    EXPECT_TRUE(ReadFile("UNCHANGED.WAV") == expected);
  }
}

// A sound stream that plays nothing and keeps what it is given.
class KeptSound : public SoundSink {
 public:
  void Write(std::span<const std::int16_t> samples) override {
    written.insert(written.end(), samples.begin(), samples.end());
  }
  std::int64_t LatencySamples() override { return 0; }
  void Flush() override {}
  void Drain() override {}
  std::vector<std::int16_t> written;
};

// The player's listener: each sign goes back to the player to be told as
// it sounds.
class ToThePlayer : public ConversionListener {
 public:
  explicit ToThePlayer(PlayWriter& player) : player_(player) {}
  void Keyed(std::string_view sign) override { player_.Keyed(sign); }

 private:
  PlayWriter& player_;
};

std::vector<std::int16_t> Played(const SampleStages& stages) {
  const Timing timing = TimingFor({25, std::nullopt, 0, {}});
  AudioSettings settings;
  settings.sample_rate = 8000;
  settings.stages = stages;
  KeptSound sound;
  PlayWriter player(timing, settings, sound);
  ToThePlayer to_player(player);
  Keyer keyer(player, to_player);
  KeySigns("CQ DE IW0ABC", Alphabet::kStandard, keyer);
  keyer.Finish();
  player.Finish();
  return sound.written;
}

TEST(StagesInPlayingTest, AStageChangesTheSamplesOfTheSoundServersStream) {
  const std::vector<std::int16_t> plain = Played({});
  Blocks blocks;
  const std::vector<std::int16_t> marked = Played({Making<IndexMark>(&blocks)});
  ASSERT_EQ(marked.size(), plain.size());
  ASSERT_GT(blocks.samples, 0);
  // The stages see the whole recording, the opening silence too, of which
  // the stream gets only its priming.
  const Timing timing = TimingFor({25, std::nullopt, 0});
  const ToneRenderer renderer(timing, kDefaultToneHz, 8000, kDefaultRiseMs, [](std::span<const std::int16_t>) {});
  const std::int64_t passed_over =
      renderer.LeadingSilence(timing) - 8000 * PlayWriter::kPrimeMilliseconds / 1000;
  ASSERT_GT(passed_over, 0);
  // The recording is marked at its place; the silence written behind it
  // while the last signs sound is no part of it.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(blocks.samples - passed_over); ++i) {
    if (marked[i] != plain[i] + MarkOf(static_cast<std::int64_t>(i) + passed_over)) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_TRUE(blocks.Contiguous());
  EXPECT_EQ(Played({Making<Gain>(1.0F)}), plain);
}

}  // namespace
}  // namespace morsemid
