#include "convert/speech/spoken_words.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "core/ascii_case.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/printable.h"
#include "convert/speech/speech_libraries.h"

namespace morsemid {
namespace {

// Where espeak-ng's callback puts the samples of the text being said: it
// is called on the converting thread, inside Synth.
std::vector<std::int16_t>* g_said = nullptr;

int Collect(short* samples, int count, espeak_EVENT*) {
  if (samples != nullptr && count > 0 && g_said != nullptr) g_said->insert(g_said->end(), samples, samples + count);
  return 0;  // go on
}

// espeak-ng, started once for the whole program: its rate, or 0 with
// `problem`, the message that says what is missing: the library, or the
// data it speaks with (its phonemes and voices).
int EspeakRate(std::string& problem) {
  static std::string error;
  static const int rate = [] {
    std::string why;
    const EspeakLibrary* espeak = Espeak(&why);
    if (espeak == nullptr) {
      error = "--speak: espeak-ng cannot be loaded (" + why + "); install it (Debian: libespeak-ng1)";
      return 0;
    }
    const int started =
        espeak->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (started <= 0) {
      const char* data = nullptr;
      espeak->info(&data);
      error = "--speak: espeak-ng's data is missing";
      if (data != nullptr && *data != '\0') error += " (not found in " + Printable(data) + ")";
      error += "; install it (Debian: espeak-ng-data)";
      return 0;
    }
    espeak->set_synth_callback(Collect);
    espeak->set_parameter(espeakPUNCTUATION, espeakPUNCT_ALL, 0);
    return started;
  }();
  problem = error;
  return rate;
}

bool IsLetter(std::string_view sign) {
  if (sign.empty() || sign[0] == '<') return false;
  const auto first = static_cast<unsigned char>(sign[0]);
  return (first >= 'A' && first <= 'Z') || first >= 0x80;
}

// A prosign is said as its letters: "<AR>" as "A R".
void AddSpelt(std::string_view sign, std::string& text) {
  if (sign.size() > 2 && sign.front() == '<' && sign.back() == '>') sign = sign.substr(1, sign.size() - 2);
  for (std::size_t at = 0; at < sign.size();) {
    // One character of UTF-8 at a time.
    std::size_t length = 1;
    while (at + length < sign.size() && (static_cast<unsigned char>(sign[at + length]) & 0xC0) == 0x80) ++length;
    if (!text.empty()) text += ' ';
    text += sign.substr(at, length);
    at += length;
  }
}

// The samples espeak-ng makes of `text` in `voice`.
std::vector<std::int16_t> Said(const std::string& voice, const std::string& text) {
  Espeak()->set_voice_by_name(voice.c_str());
  std::vector<std::int16_t> said;
  g_said = &said;
  Espeak()->synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                  nullptr);
  Espeak()->synchronize();
  g_said = nullptr;
  return said;
}

// The samples espeak-ng makes of `text` from its state as started, in a
// child process: espeak-ng's wave generator carries its phase from one
// text to the next, so that a word said after others sounds different
// from the same word said alone (as the espeak-ng command says it). The
// child says it and ends; this process never says anything, and every
// word sounds as it does alone, whatever came before it. Where no child
// can be made, it is said here.
std::vector<std::int16_t> SaidAfresh(const std::string& voice, const std::string& text) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return Said(voice, text);
  const pid_t child = fork();
  if (child < 0) {
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return Said(voice, text);
  }
  if (child == 0) {
    // A crash of the child is its own: not this program's last resort,
    // which would restore the terminal and remove the output under way.
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(fatal, SIG_DFL);
    close(pipe_ends[0]);
    const std::vector<std::int16_t> said = Said(voice, text);
    const char* bytes = reinterpret_cast<const char*>(said.data());
    std::size_t left = said.size() * sizeof(std::int16_t);
    while (left > 0) {
      const ssize_t written = write(pipe_ends[1], bytes, left);
      if (written <= 0 && errno != EINTR) _exit(1);
      if (written > 0) {
        bytes += written;
        left -= static_cast<std::size_t>(written);
      }
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  EndIfSignalled();  // Ctrl+C or a signal while it spoke
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw IllegalFunctionCall("while speaking the words (espeak-ng failed on \"" + text + "\")");
  }
  std::vector<std::int16_t> said(bytes.size() / sizeof(std::int16_t));
  std::memcpy(said.data(), bytes.data(), said.size() * sizeof(std::int16_t));
  return said;
}

// No sample of the speech passes -1 dBFS.
constexpr double kCeiling = 29203.0;  // 32767 * 10^(-1/20), rounded down

// The speech aims a decibel and a half under the tone: as loud to the
// ear, with less of the limiter's work audible in the voice.
constexpr double kLoudnessAim = 0.841;  // 10^(-1.5/20)

// The RMS of a word while it is being said: over its 10 ms frames within
// 30 dB of its loudest, so that the pauses between spelt letters do not
// count, as a level meter measures speech.
double SpokenRms(std::span<const float> samples, int sample_rate) {
  const std::size_t frame = std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate / 100));
  std::vector<double> energies;
  for (std::size_t at = 0; at < samples.size(); at += frame) {
    const std::size_t end = std::min(samples.size(), at + frame);
    double energy = 0;
    for (std::size_t i = at; i < end; ++i) energy += double(samples[i]) * samples[i];
    energies.push_back(energy / double(end - at));
  }
  if (energies.empty()) return 0;
  const double floor = *std::max_element(energies.begin(), energies.end()) * 1e-3;
  double sum = 0;
  std::size_t counted = 0;
  for (const double energy : energies) {
    if (energy >= floor) {
      sum += energy;
      ++counted;
    }
  }
  return counted == 0 ? 0 : std::sqrt(sum / double(counted));
}

// `samples` times `gain`, through a look-ahead limiter that keeps every
// sample within kCeiling: the gain each sample needs, its minimum over
// 2 ms either side, averaged over the same window (so the gain glides down
// before a peak rather than stepping, and never above what any sample in
// reach needs), then let back up with a 40 ms release.
std::vector<float> Limited(std::span<const float> samples, double gain, int sample_rate) {
  const std::size_t n = samples.size();
  const std::size_t reach = std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate / 500));
  std::vector<double> needed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double level = std::abs(samples[i] * gain);
    needed[i] = level > kCeiling ? kCeiling / level : 1.0;
  }
  const auto window = [&](std::size_t i) {
    return std::pair{i >= reach ? i - reach : 0, std::min(n, i + reach + 1)};
  };
  std::vector<double> lowest(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto [from, to] = window(i);
    lowest[i] = *std::min_element(needed.begin() + long(from), needed.begin() + long(to));
  }
  std::vector<float> limited(n);
  const double release = 1.0 - std::exp(-1.0 / (0.040 * sample_rate));
  double held = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto [from, to] = window(i);
    double sum = 0;
    for (std::size_t j = from; j < to; ++j) sum += lowest[j];
    // At the ends, over the neighbours there are.
    const double smooth = sum / double(to - from);
    held = std::min(smooth, held + (1.0 - held) * release);
    limited[i] = static_cast<float>(samples[i] * gain * held);
  }
  return limited;
}

// A word as loud as the Morse tone of `tone_peak`: its spoken RMS aimed at
// the tone's over a mark (a sine's, peak over the square root of two). Speech
// has far higher peaks for its loudness than a tone, so the limiter takes
// them down, and the gain is raised until the limited word is within half
// a decibel of its aim.
std::vector<float> AtToneLoudness(std::span<const float> samples, int sample_rate, double tone_peak) {
  const double target = tone_peak / std::sqrt(2.0) * kLoudnessAim;
  const double rms = SpokenRms(samples, sample_rate);
  if (rms <= 0) return std::vector<float>(samples.size(), 0.0F);
  double gain = target / rms;
  std::vector<float> limited = Limited(samples, gain, sample_rate);
  for (int round = 0; round < 8; ++round) {
    const double reached = SpokenRms(limited, sample_rate);
    if (reached <= 0 || reached >= target * 0.944) break;  // within half a decibel
    gain *= target / reached;
    limited = Limited(samples, gain, sample_rate);
  }
  return limited;
}

}  // namespace

std::string SpokenText(std::span<const std::string> signs, bool whole_words) {
  std::string text;
  if (whole_words && !signs.empty() && std::all_of(signs.begin(), signs.end(), IsLetter)) {
    for (const std::string& sign : signs) text += AsciiLowercase(sign);
    return text;
  }
  for (const std::string& sign : signs) AddSpelt(sign, text);
  return text;
}

std::optional<OptionProblem> SpeechProblem(const std::string& voice) {
  std::string why;
  if (EspeakRate(why) == 0) return OptionProblem{"--speak", why};
  if (Soxr(&why) == nullptr) {
    return OptionProblem{"--speak", "--speak: libsoxr cannot be loaded (" + why +
                                        "); install it (Debian: libsoxr0)"};
  }
  if (Espeak()->set_voice_by_name(voice.c_str()) != EE_OK) {
    return OptionProblem{"--voice", "--voice " + voice + ": espeak-ng has no such voice (see "
                                                         "espeak-ng --voices)"};
  }
  return std::nullopt;
}

SpokenWords::SpokenWords(const std::string& voice, int sample_rate, double peak, bool whole_words)
    : voice_(voice), sample_rate_(sample_rate), peak_(peak), whole_words_(whole_words) {}

SpokenWords& SpokenWords::For(const SpeechRequest& speech, int sample_rate, double peak) {
  struct Made {
    std::string voice;
    int sample_rate;
    double peak;
    bool whole_words;
    std::unique_ptr<SpokenWords> words;
  };
  static std::vector<Made> made;
  for (Made& m : made) {
    if (m.voice == speech.voice && m.sample_rate == sample_rate && m.peak == peak &&
        m.whole_words == speech.whole_words) {
      return *m.words;
    }
  }
  auto words = std::make_unique<SpokenWords>(speech.voice, sample_rate, peak, speech.whole_words);
  made.push_back({speech.voice, sample_rate, peak, speech.whole_words, std::move(words)});
  return *made.back().words;
}

std::span<const std::int16_t> SpokenWords::Clip(std::span<const std::string> signs) {
  const std::string text = SpokenText(signs, whole_words_);
  auto found = clips_.find(text);
  if (found == clips_.end()) found = clips_.emplace(text, Synthesise(text)).first;
  return found->second;
}

std::vector<std::int16_t> SpokenWords::Synthesise(const std::string& text) const {
  std::string why;
  const int espeak_rate = EspeakRate(why);
  std::vector<std::int16_t> said = SaidAfresh(voice_, text);
  // Without the silence around the word: the pauses are the Morse's.
  const auto loudest = std::max_element(said.begin(), said.end(), [](std::int16_t a, std::int16_t b) {
    return std::abs(a) < std::abs(b);
  });
  if (said.empty() || *loudest == 0) return {};
  const int threshold = std::max(1, std::abs(*loudest) / 100);
  const auto audible = [threshold](std::int16_t s) { return std::abs(s) >= threshold; };
  const auto first = std::find_if(said.begin(), said.end(), audible);
  const auto last = std::find_if(said.rbegin(), said.rend(), audible).base();
  std::vector<float> in(first, last);
  for (float& s : in) s /= 32768.0F;
  std::vector<float> out = in;
  if (espeak_rate != sample_rate_) {
    const double ratio = static_cast<double>(sample_rate_) / espeak_rate;
    out.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 1);
    std::size_t used = 0;
    std::size_t made = 0;
    const soxr_error_t error = Soxr()->oneshot(espeak_rate, sample_rate_, 1, in.data(), in.size(),
                                               &used, out.data(), out.size(), &made, nullptr,
                                               nullptr, nullptr);
    if (error != nullptr) {
      throw IllegalFunctionCall("while speaking the words (libsoxr: " + std::string(error) + ")");
    }
    out.resize(made);
  }
  // As loud as the Morse, its peaks held under the ceiling.
  const std::vector<float> loud = AtToneLoudness(out, sample_rate_, peak_);
  std::vector<std::int16_t> clip(loud.size());
  for (std::size_t i = 0; i < loud.size(); ++i) {
    clip[i] = static_cast<std::int16_t>(std::lround(std::clamp<double>(loud[i], -kCeiling, kCeiling)));
  }
  return clip;
}

}  // namespace morsemid
