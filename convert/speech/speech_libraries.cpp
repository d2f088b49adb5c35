/*
 * Binds the two speech libraries at run time: each table pairs a struct's function pointer with
 * the exported name that fills it, and each accessor loads its library on its first call, then
 * answers from that one result.
 */
#include "convert/speech/speech_libraries.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

constexpr LibrarySymbol<EspeakLibrary> kEspeakSymbols[] = {
    Symbol<&EspeakLibrary::initialize>("espeak_Initialize"),
    Symbol<&EspeakLibrary::set_synth_callback>("espeak_SetSynthCallback"),
    Symbol<&EspeakLibrary::set_voice_by_name>("espeak_SetVoiceByName"),
    Symbol<&EspeakLibrary::set_parameter>("espeak_SetParameter"),
    Symbol<&EspeakLibrary::synth>("espeak_Synth"),
    Symbol<&EspeakLibrary::synchronize>("espeak_Synchronize"),
    Symbol<&EspeakLibrary::info>("espeak_Info"),
};

constexpr LibrarySymbol<SoxrLibrary> kSoxrSymbols[] = {
    Symbol<&SoxrLibrary::oneshot>("soxr_oneshot"),
};

}  // namespace

const EspeakLibrary* Espeak(std::string* why) {
  // The static keeps a failed load as well as a good one, so later calls report it without trying
  // again.
  static const LoadedLibrary<EspeakLibrary> loaded =
      LoadLibrary<EspeakLibrary>(kEspeakLibraryName, kEspeakSymbols);
  return loaded.Found(why);
}

const SoxrLibrary* Soxr(std::string* why) {
  static const LoadedLibrary<SoxrLibrary> loaded = LoadLibrary<SoxrLibrary>(kSoxrLibraryName, kSoxrSymbols);
  return loaded.Found(why);
}

}  // namespace morsemid
