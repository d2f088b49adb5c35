#pragma once

#include <espeak-ng/speak_lib.h>
#include <soxr.h>

#include <string>

namespace morsemid {

/// espeak-ng's functions as the program uses them. The library (and its
/// voices) is loaded only when a conversion speaks its words (--speak),
/// so that every other run starts as fast as ever and runs on a machine
/// without it.
struct EspeakLibrary {
  decltype(&espeak_Initialize) initialize;
  decltype(&espeak_SetSynthCallback) set_synth_callback;
  decltype(&espeak_SetVoiceByName) set_voice_by_name;
  decltype(&espeak_SetParameter) set_parameter;
  decltype(&espeak_Synth) synth;
  decltype(&espeak_Synchronize) synchronize;
  decltype(&espeak_Info) info;
};

/// libsoxr's one call: espeak-ng speaks at its own rate, which is resampled
/// to the output's. Loaded as espeak-ng is.
struct SoxrLibrary {
  decltype(&soxr_oneshot) oneshot;
};

/// The loaded libraries, or nullptr when one cannot be loaded; then `why`
/// (when given) says so. Each is loaded once; later calls return the same.
const EspeakLibrary* Espeak(std::string* why = nullptr);
const SoxrLibrary* Soxr(std::string* why = nullptr);

/// The shared libraries' names, for messages.
inline constexpr const char* kEspeakLibraryName = "libespeak-ng.so.1";
inline constexpr const char* kSoxrLibraryName = "libsoxr.so.0";

}  // namespace morsemid
