#include "app/decode/decode_run.h"

#include <new>
#include <string>

#include "app/command_line.h"
#include "convert/decode/decode_sound.h"
#include "convert/decode/input/sound_file_source.h"
#include "core/error_stop.h"
#include "core/printable.h"
#include "core/program_end.h"

namespace morsemid {
namespace {

constexpr int kExitWriteFailed = 1;

}  // namespace

int RunDecode(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const bool elements = line.print;
  try {
    SoundFileSource source(*line.decoding.decode);
    // The text as it comes (a terminal shows it at once); the elements,
    // printed the way --print prints them, once the signs are all read.
    const auto shown = [&](std::string_view piece) {
      if (elements) return;
      out << Printable(piece) << std::flush;
    };
    const HeardMorse heard = DecodeSound(source, line.tone_hz, shown);
    out << (elements ? heard.elements + "\n" : "\n") << std::flush;
  } catch (const ErrorStop& stop) {
    WriteLine(err, std::string("morsemid: ") + stop.what());
    return kExitErrorStop;
  }
  if (!out) return kExitWriteFailed;
  return kExitNormal;
}

}  // namespace morsemid
