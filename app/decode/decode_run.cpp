/*
 * Reads Morse from a key event file, a sound file or the sound server, and writes its text, its
 * elements or a sending report. RunDecode picks the source, and each of the three ways ends in a
 * HeardMorse from which the closing output is made. Plain text goes out earlier, piece by piece,
 * through `shown`. An ErrorStop becomes a message and an exit status here, while a ProgramEnd
 * travels on to the caller.
 */
#include "app/decode/decode_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/decode/report_json.h"
#include "app/decode/terminal_keys.h"
#include "app/options/command_line.h"
#include "convert/decode/decode_sound.h"
#include "convert/decode/elements/received_text.h"
#include "convert/decode/elements/sending_report.h"
#include "convert/decode/input/key_event_file.h"
#include "convert/decode/input/sound_file_source.h"
#include "convert/decode/input/sound_server_source.h"
#include "convert/decode/sound/sound_decoder.h"
#include "core/error_stop.h"
#include "core/interrupt.h"
#include "core/printable.h"
#include "core/program_end.h"

namespace morsemid {
namespace {

constexpr int kExitWriteFailed = 1;

// The text meant, as the report aligns it: capitals, the lines of a key
// file one blank apart.
std::string Meant(std::string text) {
  // Works byte by byte on ASCII letters, so the bytes of a longer UTF-8 character stay as they are
  // and the length does not change.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

// The --expect-file, at most kLongestExpectedText bytes.
std::string ReadExpected(const std::string& path) {
  const std::string where = "while reading " + path;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ErrorStopFromErrno(errno, where);
  std::string text;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A signal broke off the read before it got a byte; this is no error, so the read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close() may set errno itself, so the read's error is kept first.
      const int error = errno;
      close(fd);
      throw ErrorStopFromErrno(error, where);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Tested after each piece, so the text outgrows the limit by at most one buffer of 16 KiB
    // before the read stops. A file of exactly 1024 KiB is still taken.
    if (text.size() > kLongestExpectedText) {
      close(fd);
      throw ErrorStop("The text meant is longer than " + std::to_string(kLongestExpectedText / 1024) + " KiB", where);
    }
  }
  close(fd);
  return text;
}

// The sound server's recording, decoded as it comes until Esc on the
// terminal or a signal (ProgramEnd).
HeardMorse Listen(const CommandLine& line, const std::function<void(std::string_view)>& shown, std::ostream& err) {
  SoundServerSource source(line.decoding.source, "morsemid listening");
  TerminalKeys keys;
  // The hint is given when Esc can be read and the error output is a terminal, which keeps it out
  // of a redirected log.
  if (keys.reading() && isatty(STDERR_FILENO)) WriteLine(err, "morsemid: listening; Esc ends");
  ReceivedText received(shown);
  // `sound` feeds `elements`, which feeds `received`. Declared in this order, each is destroyed
  // before the one it refers to.
  ElementDecoder elements(received.Listener());
  SoundDecoder sound(source.rate(), line.tone_hz, elements, [&elements] { return elements.unit(); }, true);
  // A hundredth of a second of sound, 480 samples at 48000 a second, so Esc and signals are looked
  // for between short pieces.
  std::vector<float> fragment(static_cast<std::size_t>(source.rate() / 100));
  while (!TerminalKeys::IsEsc(keys.Typed())) {
    EndIfSignalled();
    const std::size_t got = source.Read(fragment);
    sound.Feed(std::span<const float>(fragment).first(got));
    elements.Settle(sound.seconds());
  }
  sound.Finish();
  return {received.text(), received.elements(), sound.pitch(), elements.judged(), received.signs()};
}

}  // namespace

int RunDecode(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const DecodeOptions& options = line.decoding;
  const bool elements = line.print;
  const bool json = options.score && options.json;
  try {
    std::optional<std::string> expected;
    // The text meant is prepared before any decoding, so an --expect-file that cannot be read
    // stops the run before the recording is opened.
    if (options.expect) expected = Meant(*options.expect);
    if (options.expect_file) expected = Meant(ReadExpected(*options.expect_file));
    // The text as it comes (a terminal shows it at once); the elements,
    // printed the way --print prints them, once the signs are all read.
    const auto shown = [&](std::string_view piece) {
      if (elements || json) return;
      out << Printable(piece) << std::flush;
    };
    HeardMorse heard;
    if (options.listen) {
      try {
        heard = Listen(line, shown, err);
      } catch (const ProgramEnd&) {
        out << "\n" << std::flush;  // the text so far ends its line
        throw;
      }
    } else if (IsKeyEventFile(*options.decode)) {
      const std::string& name = *options.decode;
      ReceivedText received(shown);
      ElementDecoder decoder(received.Listener());
      ReadKeyEvents(name, decoder);
      // Key events carry no tone, so there is no pitch to give.
      heard = {received.text(), received.elements(), std::nullopt, decoder.judged(), received.signs()};
    } else {
      SoundFileSource source(*options.decode);
      heard = DecodeSound(source, line.tone_hz, shown);
    }
    if (!options.score) {
      // Plain text has already gone out through `shown` and needs just its line end; the elements
      // were held back until now.
      out << (elements ? heard.elements + "\n" : "\n") << std::flush;
    } else {
      // A Farnsworth speed typed for the report: the gaps' targets.
      const std::optional<int> overall =
          line.Typed("--farnsworth").empty() ? std::nullopt : line.farnsworth;
      const SendingReport report = ReportSending(heard.judged, heard.signs, expected, overall);
      if (json) {
        out << SendingReportJson(report, heard.text);
      } else {
        out << "\n" << SendingReportText(report);
      }
      out << std::flush;
    }
  } catch (const ErrorStop& stop) {
    // Puts out the text read so far before the message about why it stopped.
    out << std::flush;
    WriteLine(err, std::string("morsemid: ") + stop.what());
    return kExitErrorStop;
  }
  // A stream stays failed after a bad write, so this one test also covers the pieces written
  // during decoding.
  if (!out) return kExitWriteFailed;
  return kExitNormal;
}

}  // namespace morsemid
