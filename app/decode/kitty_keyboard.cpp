/*
 * Turns the bytes a terminal sends into key events and query replies of the kitty keyboard
 * protocol. KittyReader::Feed collects bytes in pending_, cuts out whole control sequences and
 * gives each to Read, which returns a KittyInput or nothing. KittySupported goes through such
 * inputs in the order they came, and the first reply among them decides.
 */
#include "app/decode/kitty_keyboard.h"

#include <charconv>

namespace morsemid {
namespace {

// The first number of a parameter ("32:97" gives 32), or `fallback` when
// it is empty.
int Number(std::string_view field, int fallback) {
  const std::size_t colon = field.find(':');
  const std::string_view first = field.substr(0, colon);
  int value = fallback;
  // from_chars leaves `value` alone when no digit leads or the number does not fit an int, so
  // those cases give the fallback too.
  if (!first.empty()) std::from_chars(first.data(), first.data() + first.size(), value);
  return value;
}

// The fields of a parameter string split at ';'.
std::vector<std::string_view> Fields(std::string_view parameters) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t semicolon = parameters.find(';', at);
    // With no semicolon left the count is huge and substr cuts it at the end. An empty string
    // still gives one empty field.
    fields.push_back(parameters.substr(at, semicolon - at));
    if (semicolon == std::string_view::npos) return fields;
    at = semicolon + 1;
  }
}

std::optional<KittyInput> Read(std::string_view parameters, char final_byte) {
  const bool private_reply = !parameters.empty() && parameters[0] == '?';
  if (final_byte == 'c' && private_reply) return KittyInput{KittyInput::Kind::kAttributes, 0, 0, KittyInput::Event::kPress};
  if (final_byte != 'u') return std::nullopt;
  // Must come before the digit test below, which would refuse the leading '?'.
  if (private_reply) {
    return KittyInput{KittyInput::Kind::kFlags, Number(parameters.substr(1), 0), 0, KittyInput::Event::kPress};
  }
  if (parameters.empty() || parameters[0] < '0' || parameters[0] > '9') return std::nullopt;
  const std::vector<std::string_view> fields = Fields(parameters);
  KittyInput key;
  key.code = Number(fields[0], 0);
  if (fields.size() > 1) {
    // The field "5:3" gives modifiers 4, which is ctrl, and event 3, a release; an empty field
    // gives 0.
    key.modifiers = Number(fields[1], 1) - 1;
    const std::size_t colon = fields[1].find(':');
    if (colon != std::string_view::npos) {
      const int event = Number(fields[1].substr(colon + 1), 1);
      // Keeps the cast below to values that Event names.
      if (event < 1 || event > 3) return std::nullopt;
      key.event = static_cast<KittyInput::Event>(event);
    }
  }
  return key;
}

}  // namespace

std::vector<KittyInput> KittyReader::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<KittyInput> read;
  std::size_t at = 0;
  while (at < pending_.size()) {
    if (pending_[at] != '\x1b') {
      ++at;  // a byte outside a sequence: not a key this protocol sends
      continue;
    }
    if (at + 1 >= pending_.size()) break;  // the rest comes with the next read
    if (pending_[at + 1] != '[') {
      ++at;
      continue;
    }
    // A control sequence: parameters, intermediates, a final byte.
    std::size_t end = at + 2;
    while (end < pending_.size() && pending_[end] >= 0x20 && pending_[end] <= 0x3f) ++end;
    // Unfinished: `at` stays on the escape byte, so the sequence is kept and scanned again. ESC
    // [32;1 followed in the next read by :3u gives one release of Space.
    if (end >= pending_.size()) break;
    const char final_byte = pending_[end];
    if (final_byte >= 0x40 && final_byte <= 0x7e) {
      if (auto input = Read(std::string_view(pending_).substr(at + 2, end - at - 2), final_byte)) {
        read.push_back(*input);
      }
      at = end + 1;
    } else {
      // The byte at `end` may be the escape that starts the next sequence, so it is not skipped.
      at = end;  // broken off: what follows is read afresh
    }
  }
  pending_.erase(0, at);
  return read;
}

std::optional<bool> KittySupported(const std::vector<KittyInput>& replies) {
  for (const KittyInput& reply : replies) {
    if (reply.kind == KittyInput::Kind::kFlags) return true;
    if (reply.kind == KittyInput::Kind::kAttributes) return false;
  }
  return std::nullopt;
}

}  // namespace morsemid
