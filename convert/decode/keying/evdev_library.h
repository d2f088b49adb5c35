#pragma once

#include <libevdev/libevdev.h>

#include <string>

namespace morsemid {

/// The functions of libevdev that read a key or paddle interface (an input
/// device), loaded at run time: only --input-device needs it, and only
/// its header is needed to build.
struct EvdevLibrary {
  decltype(&libevdev_new_from_fd) new_from_fd = nullptr;
  decltype(&libevdev_free) free = nullptr;
  decltype(&libevdev_next_event) next_event = nullptr;
  decltype(&libevdev_has_event_code) has_event_code = nullptr;
  decltype(&libevdev_get_name) get_name = nullptr;
};

/// The library, loaded on first use and kept to the end of the program; or
/// nothing, with `why` (when given) set to the loader's message.
const EvdevLibrary* Evdev(std::string* why = nullptr);

inline constexpr const char* kEvdevLibraryName = "libevdev.so.2";

}  // namespace morsemid
