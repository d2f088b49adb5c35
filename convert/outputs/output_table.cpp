/*
 * Keeps the one list of outputs and answers every search and message list from it. The searches
 * walk the list from the front and return the first match, so the order of the rows decides
 * between outputs that share an extension, and it is also the order of names in messages.
 * OutputRegistration changes this shared list while it lives, without a lock.
 */
#include "convert/outputs/output_table.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "convert/outputs/audio/flac_output.h"
#include "convert/outputs/midi/midi_output.h"
#include "convert/outputs/audio/mp3_output.h"
#include "convert/outputs/audio/opus_output.h"
#include "convert/outputs/play/play_output.h"
#include "convert/outputs/print/print_output.h"
#include "convert/outputs/audio/vorbis_output.h"
#include "convert/outputs/audio/wav_output.h"
#include "core/ascii_case.h"
#include "core/message_text.h"

namespace morsemid {
namespace {

std::vector<const OutputHandler*>& Table() {
  // Built on the first call, so a registration made during static initialisation finds it
  // complete. As that registration's constructor calls Table, the list also outlives it at exit.
  static std::vector<const OutputHandler*> table{&MidiOutput(),   &WavOutput(),  &FlacOutput(),
                                                 &VorbisOutput(), &OpusOutput(), &Mp3Output(),
                                                 &PrintOutput(),  &PlayOutput()};
  return table;
}

// The extension of the file's own name with its point (".mp3"), or empty.
std::string_view ExtensionOf(std::string_view path) {
  // The directory goes first, so that a point in it does not count: "a.b/notes" has no extension,
  // while "a.b/notes.tar.mp3" gives ".mp3".
  const std::size_t slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t point = base.rfind('.');
  return point == std::string_view::npos ? std::string_view() : base.substr(point);
}

}  // namespace

// The span looks straight into the vector. Adding or removing a registration can leave it dangling
// or stale, so fetch it anew afterwards.
std::span<const OutputHandler* const> OutputHandlers() { return Table(); }

const OutputHandler& OutputThat(bool OutputHandler::*property) {
  for (const OutputHandler* handler : Table()) {
    if (handler->*property) return *handler;
  }
  throw std::logic_error("no output of the table has the property asked for");
}

const OutputHandler* HandlerNamed(std::string_view name) {
  for (const OutputHandler* handler : Table()) {
    // An output without files is passed over even when its name matches, so "print" and "play"
    // find nothing here.
    if (handler->writes_file() && SameIgnoringAsciiCase(handler->name, name)) return handler;
  }
  return nullptr;
}

bool HasExtensionOf(const OutputHandler& handler, std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  // Turns away a name with no extension and one that ends in a bare point, such as "notes.", whose
  // extension is just ".".
  if (extension.size() < 2) return false;
  return std::any_of(handler.extensions.begin(), handler.extensions.end(),
                     [&](std::string_view own) { return SameIgnoringAsciiCase(own, extension); });
}

const OutputHandler* HandlerForExtension(std::string_view path) {
  for (const OutputHandler* handler : Table()) {
    if (HasExtensionOf(*handler, path)) return handler;
  }
  return nullptr;
}

std::string FormatNames() {
  std::string names;
  for (const OutputHandler* handler : Table()) {
    if (!handler->writes_file()) continue;
    if (!names.empty()) names += ", ";
    names += handler->name;
  }
  return names;
}

std::string ExtensionsText(const OutputHandler& handler) {
  return JoinedWithOr(handler.extensions);
}

std::string ExtensionsText() {
  std::vector<std::string_view> extensions;
  for (const OutputHandler* handler : Table()) {
    for (const std::string_view extension : handler->extensions) {
      // An extension shared by two outputs stays where it was first met. The comparison is exact,
      // which relies on the rows giving their extensions in lower case.
      if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
        extensions.push_back(extension);
      }
    }
  }
  return JoinedWithOr(extensions);
}

std::string FormatsTaking(Setting setting) {
  std::vector<std::string_view> names;
  for (const OutputHandler* handler : Table()) {
    if (handler->writes_file() && handler->Takes(setting) != nullptr) names.push_back(handler->name);
  }
  return JoinedWithOr(names);
}

std::string StreamingFormatNames() {
  std::vector<std::string_view> names;
  for (const OutputHandler* handler : Table()) {
    if (handler->writes_file() && handler->streams) names.push_back(handler->name);
  }
  return JoinedWithOr(names);
}

OutputRegistration::OutputRegistration(const OutputHandler& handler) : handler_(handler) {
  // Only the address is stored, so the handler must outlive this registration.
  Table().push_back(&handler_);
}

OutputRegistration::~OutputRegistration() {
  auto& table = Table();
  // Finds the row by address and not by position, so registrations of different handlers may end
  // in any order.
  table.erase(std::remove(table.begin(), table.end(), &handler_), table.end());
}

}  // namespace morsemid
