/*
 * Measures what simulated band conditions do to keyed sound and compares the figures with what was
 * asked for. The fixture converts the same words to WAV with and without conditions, and reads the
 * samples back. The plain recording supplies the positions of marks and gaps, because noise, fades
 * and crashes blur them in the other file; this works only while both files share words, speed,
 * word spacing and rate. Helpers then reduce those spans to power, pitch, level or onset time. One
 * test leaves files out and feeds BandChain directly, to compare its output across block sizes.
 */
#include "convert/band/band_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "convert/convert_file.h"
#include "convert/outputs/output_table.h"
#include "convert/sound/tone_shape.h"
#include "support/audio_file.h"
#include "support/band_measure.h"
#include "support/temp_dir.h"

namespace morsemid {
namespace {

using testing::BandAnalytic;
using testing::ReadAudio;
using testing::SoundingRuns;
using testing::Span;

// No request below sets a pitch, so this has to equal the pitch that the default WAV settings
// give; the filters and levels measured here are centred on it.
constexpr double kTone = 740;

std::string Repeated(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i ? " " : "") + word;
  return text;
}

// Takes a ratio of powers: 100 gives 20 dB. A ratio of amplitudes needs the factor 20 instead, as
// in the comparison of station levels.
double Db(double ratio) { return 10 * std::log10(ratio); }

// Each test writes the same words as a plain WAV file and through the band,
// and measures the band in what was written.
class BandSoundTest : public testing::TempDirTest {
 protected:
  // Runs a whole conversion and reads its file back, so the samples measured have gone through the
  // band stage and the writing of the WAV file. Empty conditions still add the stage, which is how
  // the plain recordings are made.
  std::vector<std::int16_t> Written(const std::string& name, const std::string& words,
                                    const BandConditions& band, int rate = 8000, int wpm = 20,
                                    int extra_word_units = 0) {
    ConversionRequest request;
    request.origin = &TextOfWords();
    request.input_name = "--text";
    request.words = words;
    request.output_name = (dir() / name).string();
    request.output_named = true;
    request.wpm = wpm;
    request.extra_word_units = extra_word_units;
    request.format = HandlerNamed("wav");
    request.settings = DefaultSettings(*request.format);
    request.settings.sample_rate = rate;
    request.settings.stages.push_back(BandStage(band));
    ConversionListener nobody;
    ConvertFile(request, nobody);
    return ReadAudio(request.output_name).samples;
  }

  // The tone's amplitude in the sound, as the chain states it.
  static double ToneAmplitude(const BandConditions& band, int rate) {
    // Turns dBFS into an amplitude in 16-bit sample units, to compare with samples read from a
    // file: -20 dBFS gives 0.1 * 32768 = 3276.8. The chain is built only to state its level; no
    // sound passes through it.
    return std::pow(10.0, BandChain(band, kTone, rate, kTonePeak / 32768.0).tone_dbfs() / 20) * 32768;
  }
};

// The interior of each mark and each gap of the plain recording, `margin`
// samples in from either end.
struct MarksAndGaps {
  std::vector<Span> marks;
  std::vector<Span> gaps;
};
// The margin keeps the shaped edges of the marks out of both kinds of span. A run no longer than
// two margins is dropped: with 160 samples at 8000 Hz, a 60 ms dot of 480 samples keeps its middle
// 160. Gaps are taken only between two runs, so silence before the first mark and after the last
// is not used.
MarksAndGaps Interiors(const std::vector<std::int16_t>& plain, std::int64_t margin, int rate) {
  MarksAndGaps parts;
  const std::vector<Span> runs = SoundingRuns(plain, rate / 1000);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].end - runs[i].start > 2 * margin) {
      parts.marks.push_back({runs[i].start + margin, runs[i].end - margin});
    }
    if (i + 1 < runs.size() && runs[i + 1].start - runs[i].end > 2 * margin) {
      parts.gaps.push_back({runs[i].end + margin, runs[i + 1].start - margin});
    }
  }
  return parts;
}

// Accepts real samples and complex analytic ones alike, since std::norm gives the squared
// magnitude of either. Each sample weighs the same, so long spans count for more than short ones.
// The spans must hold at least one sample, because the sum is divided by their number.
template <typename Value>
double MeanPower(const std::vector<Value>& x, const std::vector<Span>& spans) {
  double sum = 0;
  std::int64_t count = 0;
  for (const Span& s : spans) {
    for (std::int64_t i = s.start; i < s.end; ++i) sum += std::norm(std::complex<double>(x[static_cast<std::size_t>(i)]));
    count += s.end - s.start;
  }
  return sum / static_cast<double>(count);
}

TEST_F(BandSoundTest, NoiseStandsAtTheAskedRatioWithin250HzOfTheTone) {
  const std::string words = Repeated("PARIS", 50);  // a minute at 20 WPM
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {});
  const MarksAndGaps parts = Interiors(plain, 160, 8000);
  for (const double snr : {10.0, 0.0}) {
    BandConditions band;
    band.snr_db = snr;
    band.seed = 3;
    const std::vector<std::int16_t> noisy = Written("noisy.wav", words, band);
    // The spans found in the plain file index the noisy one, so the two must be equally long.
    ASSERT_EQ(noisy.size(), plain.size());
    const auto heard = BandAnalytic(noisy, 8000, kTone - 250, kTone + 250);
    // The analytic signal's power is twice the real signal's.
    const double noise = MeanPower(heard, parts.gaps);
    // Marks hold tone and noise together, so the noise measured in the gaps is taken off. At 0 dB
    // the marks have twice the power of the gaps, and 2 - 1 leaves the ratio 1. The doubling in
    // the analytic signal cancels in that ratio.
    const double tone = MeanPower(heard, parts.marks) - noise;
    EXPECT_NEAR(Db(tone / noise), snr, 0.5) << "--snr " << snr;
  }
}

TEST_F(BandSoundTest, PinkNoiseFallsThreeDecibelsAnOctave) {
  // Words far apart: long silences to measure the noise in.
  const std::string words = Repeated("E", 12);
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {}, 16000, 20, 40);
  BandConditions band;
  band.snr_db = 0;
  band.noise = NoiseColour::kPink;
  band.bandwidth_hz = 3000;
  band.seed = 5;
  const std::vector<std::int16_t> noisy = Written("pink.wav", words, band, 16000, 20, 40);
  const MarksAndGaps parts = Interiors(plain, 800, 16000);
  constexpr std::size_t kWindow = 4096;
  const std::vector<double> spectrum = testing::QuietSpectrum(noisy, parts.gaps, kWindow);
  // The least-squares slope of the power in dB against octaves, bin by
  // bin from 250 to 1250 Hz.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (std::size_t k = 0; k < spectrum.size(); ++k) {
    // Bins are 16000 / 4096 = 3.90625 Hz apart, so the limits keep bins 64 to 320. Skipping the
    // low ones also keeps bin 0 away from the logarithm of zero.
    const double hz = static_cast<double>(k) * 16000.0 / kWindow;
    if (hz < 250 || hz > 1250) continue;
    const double x = std::log2(hz);
    const double y = 10 * std::log10(spectrum[k]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++n;
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  EXPECT_NEAR(slope, -3.0, 0.5);
  // White noise the same way stays flat: the slope is the colour's.
  band.noise = NoiseColour::kWhite;
  const std::vector<std::int16_t> white = Written("white.wav", words, band, 16000, 20, 40);
  const std::vector<double> flat = testing::QuietSpectrum(white, parts.gaps, kWindow);
  // The index is cut to a whole bin: 300 Hz is 76.8, so bin 76, and 1200 Hz is 307.2, so bin 307.
  // They lie two octaves apart, where pink noise would differ by about 6 dB, well outside the
  // tolerance of 1.5.
  const double low = flat[static_cast<std::size_t>(300.0 * kWindow / 16000)];
  const double high = flat[static_cast<std::size_t>(1200.0 * kWindow / 16000)];
  EXPECT_NEAR(Db(high / low), 0, 1.5);
}

TEST_F(BandSoundTest, TheSeedGivesTheSameNoiseAndAnotherSeedOther) {
  const std::string words = "CQ CQ DE IW0ABC";
  BandConditions band;
  band.snr_db = 5;
  band.qsb_hz = 1;
  band.qrm = 2;
  band.qrn_rate = 1;
  band.chirp_hz = 30;
  band.seed = 11;
  const auto first = Written("a.wav", words, band);
  const auto again = Written("b.wav", words, band);
  EXPECT_EQ(first, again);
  band.seed = 12;
  const auto other = Written("c.wav", words, band);
  ASSERT_EQ(other.size(), first.size());
  std::size_t differ = 0;
  // Counts the samples that differ, each comparison adding 0 or 1. More than nine in ten must, so
  // a seed that changed only some of the conditions for part of the time would not pass.
  for (std::size_t i = 0; i < first.size(); ++i) differ += first[i] != other[i];
  EXPECT_GT(differ, first.size() * 9 / 10);
}

TEST(BandChainTest, BlocksOfAnySizeGiveTheSameSamples) {
  BandConditions band;
  band.snr_db = 0;
  band.noise = NoiseColour::kPink;
  band.qsb_hz = 2;
  band.flutter_hz = 10;
  band.qrm = 3;
  band.qrn_rate = 1;
  band.chirp_hz = 80;
  band.seed = 9;
  std::vector<float> tone(40000);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    // Silence and tone alternate every 1000 samples, 125 ms at 8000 Hz, beginning with silence.
    // The peak of 0.5 is the one the chain is told to expect.
    const bool mark = (i / 1000) % 2 == 1;
    tone[i] = mark ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kTone * static_cast<double>(i) / 8000)) : 0.0f;
  }
  std::vector<float> whole = tone;
  BandChain(band, kTone, 8000, 0.5).Process(whole, 0);
  for (const std::size_t block : {std::size_t{1}, std::size_t{37}, std::size_t{4096}}) {
    std::vector<float> cut = tone;
    BandChain chain(band, kTone, 8000, 0.5);
    // Each call passes the position of its first sample in the whole sound. Blocks of 37 leave a
    // last one of 3 samples, and blocks of 4096 end with 3136, so a short final block is tried
    // too.
    for (std::size_t at = 0; at < cut.size(); at += block) {
      const std::size_t count = std::min(block, cut.size() - at);
      chain.Process(std::span<float>(cut).subspan(at, count), static_cast<std::int64_t>(at));
    }
    EXPECT_EQ(cut, whole) << "blocks of " << block;
    // A replay from the start gives the same samples again.
    std::vector<float> replay = tone;
    // The same chain has already run to the end, so going back to position 0 must also reset
    // whatever it carries from one block to the next.
    chain.Process(replay, 0);
    EXPECT_EQ(replay, std::vector<float>(whole.begin(), whole.end())) << "replayed";
  }
  // No sample reaches full scale.
  EXPECT_LT(*std::max_element(whole.begin(), whole.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }), 1.0f);
}

// The power of each mark's interior, in order, with its middle's time.
struct MarkPower {
  double seconds = 0;
  double power = 0;
};
// A sine of amplitude A has a mean square of A * A / 2; the factor 2 makes the result A * A, which
// can be compared directly with the square of ToneAmplitude. The powers stay in the order of the
// marks, and the search over lags relies on that.
std::vector<MarkPower> MarkPowers(const std::vector<std::int16_t>& x, const std::vector<Span>& marks, int rate) {
  std::vector<MarkPower> powers;
  for (const Span& mark : marks) {
    double sum = 0;
    for (std::int64_t i = mark.start; i < mark.end; ++i) sum += 2.0 * x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
    powers.push_back({static_cast<double>(mark.start + mark.end) / 2 / rate, sum / static_cast<double>(mark.end - mark.start)});
  }
  return powers;
}

TEST_F(BandSoundTest, FadingIsRayleighWithTheAskedCorrelationTime) {
  const std::string words = Repeated("PARIS", 400);  // 20 minutes at 20 WPM
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {});
  BandConditions band;
  band.qsb_hz = 0.3;
  band.seed = 21;
  const std::vector<std::int16_t> faded = Written("qsb.wav", words, band);
  const MarksAndGaps parts = Interiors(plain, 80, 8000);
  const std::vector<MarkPower> powers = MarkPowers(faded, parts.marks, 8000);
  const double unfaded = ToneAmplitude(band, 8000) * ToneAmplitude(band, 8000);
  double mean = 0;
  for (const MarkPower& p : powers) mean += p.power;
  mean /= static_cast<double>(powers.size());
  EXPECT_NEAR(Db(mean / unfaded), 0, 0.5);
  // The power of a Rayleigh fade is exponentially distributed, so the share below a tenth of the
  // mean is 1 - exp(-0.1), about 9.5 percent.
  const auto deep = std::count_if(powers.begin(), powers.end(), [&](const MarkPower& p) { return p.power < mean / 10; });
  EXPECT_NEAR(100.0 * static_cast<double>(deep) / static_cast<double>(powers.size()), 9.5, 2.0);
  // The power's autocovariance by lag, in bins of 50 ms: where it falls to 1/e.
  double variance = 0;
  for (const MarkPower& p : powers) variance += (p.power - mean) * (p.power - mean);
  variance /= static_cast<double>(powers.size());
  constexpr double kBin = 0.05;
  std::vector<double> sums(80, 0);
  std::vector<int> counts(80, 0);
  for (std::size_t i = 0; i < powers.size(); ++i) {
    for (std::size_t j = i + 1; j < powers.size(); ++j) {
      const auto bin = static_cast<std::size_t>((powers[j].seconds - powers[i].seconds) / kBin);
      // Marks are in time order, so once a lag passes the 80 bins, 4 seconds, the later ones do as
      // well. This keeps the pair loop short over thousands of marks.
      if (bin >= sums.size()) break;
      sums[bin] += (powers[i].power - mean) * (powers[j].power - mean);
      ++counts[bin];
    }
  }
  double correlation_time = 0;
  for (std::size_t bin = 1; bin < sums.size(); ++bin) {
    const double before = sums[bin - 1] / counts[bin - 1] / variance;
    const double now = sums[bin] / counts[bin] / variance;
    // A bin that no pair fell into divides 0 by 0 to NaN, which is not below 1/e, so the search
    // goes on past it. If the curve never falls that far, the time stays 0 and the check below
    // fails.
    if (now < std::exp(-1.0)) {
      // Interpolates between the middles of two bins, hence the half. With bin 18, 0.40 before and
      // 0.35 now, the crossing lies 0.64 of the way: 0.05 * (17.5 + 0.64) = 0.907 s, close to the
      // 0.9 s expected.
      correlation_time = kBin * (static_cast<double>(bin) - 0.5 + (before - std::exp(-1.0)) / (before - now));
      break;
    }
  }
  EXPECT_NEAR(correlation_time, 0.27 / 0.3, 0.2 * 0.9);
}

// The loudest of a band's envelope (its 99.5th percentile): the level of
// its marks.
double MarkLevel(const std::vector<std::int16_t>& x, int rate, double hz, double half_width) {
  const auto band = BandAnalytic(x, rate, hz - half_width, hz + half_width);
  std::vector<double> envelope;
  for (const auto& z : band) envelope.push_back(std::abs(z));
  // Only the one rank is needed, so the envelope is partly ordered, not sorted. Taking a high
  // percentile passes over a few stray peaks: of 1000 values, index 995 leaves four above it.
  std::nth_element(envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(envelope.size() * 995 / 1000), envelope.end());
  return envelope[envelope.size() * 995 / 1000];
}

TEST_F(BandSoundTest, OtherStationsSoundWhereAndAsLoudAsTheSummarySays) {
  const std::string words = Repeated("PARIS", 30);
  BandConditions band;
  band.qrm = 2;
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    band.seed = seed;
    const std::vector<std::int16_t> heard = Written("qrm.wav", words, band);
    // Built with the conditions, pitch, rate and peak meant for the file, so the plan it states is
    // the one that was heard.
    const BandChain chain(band, kTone, 8000, kTonePeak / 32768.0);
    ASSERT_EQ(chain.stations().size(), 2u);
    // A half width of 20 Hz separates the signal from the nearest station allowed: 720 to 760 Hz
    // against 770 to 810 Hz for one 50 Hz up.
    const double signal = MarkLevel(heard, 8000, kTone, 20);
    for (const StationPlan& station : chain.stations()) {
      EXPECT_GE(std::abs(station.offset_hz), 50);
      EXPECT_LE(std::abs(station.offset_hz), 300);
      EXPECT_GE(station.wpm, 15);
      EXPECT_LE(station.wpm, 45);
      const double level = MarkLevel(heard, 8000, kTone + station.offset_hz, 20);
      EXPECT_NEAR(20 * std::log10(level / signal), station.level_db, 1.5)
          << "seed " << seed << ", station at " << station.offset_hz << " Hz";
    }
    EXPECT_NE(BandSummary(band, kTone, 8000).find("QRM"), std::string::npos);
  }
}

TEST_F(BandSoundTest, StaticCrashesComeAtTheAskedRate) {
  const std::string words = Repeated("PARIS", 200);  // ten minutes
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {});
  BandConditions band;
  band.qrn_rate = 0.2;
  band.seed = 4;
  const std::vector<std::int16_t> heard = Written("qrn.wav", words, band);
  // In the silences of the plain file, 5 ms windows louder than the
  // background's faint impulses are a crash; windows of one crash, or of
  // crashes that overlap, lie less than the longest mark and its edges apart.
  const MarksAndGaps parts = Interiors(plain, 40, 8000);
  const double tone = ToneAmplitude(band, 8000);
  const double threshold = tone * tone * std::pow(10.0, -40.0 / 10);
  std::vector<double> loud;
  for (const Span& gap : parts.gaps) {
    // Steps through whole windows of 40 samples, 5 ms at 8000 Hz; a shorter rest at the end of a
    // gap is left out.
    for (std::int64_t at = gap.start; at + 40 <= gap.end; at += 40) {
      double sum = 0;
      for (std::int64_t i = at; i < at + 40; ++i) sum += 1.0 * heard[static_cast<std::size_t>(i)] * heard[static_cast<std::size_t>(i)];
      if (sum / 40 > threshold) loud.push_back(static_cast<double>(at) / 8000);
    }
  }
  int bursts = 0;
  // A loud window opens a new burst only when more than 0.25 s have passed since the last loud
  // one. Windows at 1.000, 1.005, 1.190 and 1.600 s make two bursts.
  for (std::size_t i = 0; i < loud.size(); ++i) bursts += i == 0 || loud[i] - loud[i - 1] > 0.25;
  const double seconds = static_cast<double>(heard.size()) / 8000;
  // The lower limit is the looser one, because crashes hidden under marks or merged with a
  // neighbour are not counted. In 600 s at 0.2 a second, 72 to 144 bursts pass.
  EXPECT_GE(bursts / seconds, 0.6 * 0.2);
  EXPECT_LE(bursts / seconds, 1.2 * 0.2);
}

// The pitch of each whole cycle, from one rising zero crossing to the next
// (interpolated between samples), from `from` for `cycles` cycles.
double Pitch(const std::vector<std::int16_t>& x, std::int64_t from, int cycles, int rate) {
  std::vector<double> crossings;
  for (auto i = static_cast<std::size_t>(from); i + 1 < x.size() && crossings.size() <= static_cast<std::size_t>(cycles); ++i) {
    if (x[i] < 0 && x[i + 1] >= 0) {
      crossings.push_back(static_cast<double>(i) + static_cast<double>(-x[i]) / (x[i + 1] - x[i]));
    }
  }
  return cycles * rate / (crossings.back() - crossings.front());
}

TEST_F(BandSoundTest, ChirpedMarksStartOffTheirSettledPitch) {
  const std::string words = "TTTTT TTTTT";
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {}, 16000);
  BandConditions band;
  band.chirp_hz = 50;
  const std::vector<std::int16_t> chirped = Written("chirp.wav", words, band, 16000);
  const std::vector<Span> marks = SoundingRuns(plain, 16);
  ASSERT_EQ(marks.size(), 10u);
  for (const Span& mark : marks) {
    const double start = Pitch(chirped, mark.start, 3, 16000);
    // Starts 80 ms into the mark. Forty cycles at 740 Hz last 54 ms, so the measurement ends near
    // 134 ms, inside a dash of 180 ms at 20 WPM.
    const double settled = Pitch(chirped, mark.start + 16000 * 80 / 1000, 40, 16000);
    EXPECT_GE(start - settled, 20) << "mark at " << mark.start;
    EXPECT_NEAR(settled, kTone, 3);
  }
}

// Where the envelope of each mark first passes half its level, in samples.
std::vector<double> Onsets(const std::vector<std::int16_t>& x, const std::vector<Span>& marks, int rate) {
  const auto band = BandAnalytic(x, rate, kTone - 250, kTone + 250);
  std::vector<double> onsets;
  for (const Span& mark : marks) {
    // The mark's level where it starts (a fade changes it along the mark):
    // the median of its envelope from 5 to 20 ms in.
    const std::int64_t middle = mark.start + rate / 50;
    std::vector<double> inside;
    for (std::int64_t i = mark.start + rate / 200; i < middle; ++i) inside.push_back(std::abs(band[static_cast<std::size_t>(i)]));
    std::nth_element(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(inside.size() / 2), inside.end());
    const double level = inside[inside.size() / 2];
    // Begins 5 ms early, since the band filter spreads the rise of the mark. The sample before the
    // stop is read too, so a mark must start more than 5 ms into the sound.
    std::int64_t i = mark.start - rate / 200;
    while (i < middle && std::abs(band[static_cast<std::size_t>(i)]) < level / 2) ++i;
    const double before = std::abs(band[static_cast<std::size_t>(i - 1)]);
    const double after = std::abs(band[static_cast<std::size_t>(i)]);
    // With a level of 1000, 450 before and 650 after, half level is passed a quarter of the way
    // between the two samples.
    onsets.push_back(static_cast<double>(i - 1) + (level / 2 - before) / (after - before));
  }
  return onsets;
}

TEST_F(BandSoundTest, TheConditionsLeaveTheKeyingAlone) {
  const std::string words = Repeated("PARIS", 20);
  const std::vector<std::int16_t> plain = Written("plain.wav", words, {}, 16000);
  BandConditions band;
  band.snr_db = 30;
  band.qsb_hz = 0.5;
  band.seed = 8;
  const std::vector<std::int16_t> heard = Written("band.wav", words, band, 16000);
  const std::vector<Span> marks = SoundingRuns(plain, 16);
  const std::vector<double> clean = Onsets(plain, marks, 16000);
  const std::vector<double> through = Onsets(heard, marks, 16000);
  // A mark faded 10 dB and more, 20 dB above the noise or less, has an
  // onset blurred by it: the others are measured.
  const auto levels = MarkPowers(heard, marks, 16000);
  double mean = 0;
  for (const MarkPower& p : levels) mean += p.power / static_cast<double>(levels.size());
  int measured = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (levels[i].power < mean / 10) continue;
    ++measured;
    // At 16000 Hz there are 16 samples to a millisecond, so the division gives the shift in ms.
    EXPECT_NEAR((through[i] - clean[i]) / 16, 0, 1.5) << "mark " << i << " (ms)";
  }
  // Keeps the skipping from emptying the test: 20 times PARIS is 280 marks, of which more than 210
  // must be measured.
  EXPECT_GT(measured, static_cast<int>(marks.size()) * 3 / 4);
}

}  // namespace
}  // namespace morsemid
