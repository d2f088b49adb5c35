/*
 * Ties each function pointer of EvdevLibrary to the name of its libevdev symbol and loads them
 * together on request.
 */
#include "convert/decode/keying/evdev_library.h"

#include "core/shared_library.h"

namespace morsemid {
namespace {

constexpr LibrarySymbol<EvdevLibrary> kSymbols[] = {
    Symbol<&EvdevLibrary::new_from_fd>("libevdev_new_from_fd"),
    Symbol<&EvdevLibrary::free>("libevdev_free"),
    Symbol<&EvdevLibrary::next_event>("libevdev_next_event"),
    Symbol<&EvdevLibrary::has_event_code>("libevdev_has_event_code"),
    Symbol<&EvdevLibrary::get_name>("libevdev_get_name"),
};

}  // namespace

const EvdevLibrary* Evdev(std::string* why) {
  // The static is initialised once, so later calls reuse the first load's result.
  static const LoadedLibrary<EvdevLibrary> loaded = LoadLibrary<EvdevLibrary>(kEvdevLibraryName, kSymbols);
  return loaded.Found(why);
}

}  // namespace morsemid
