#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace morsemid {

/// How the messages and the usage write figures, ranges and choices, so
/// that every one of them reads alike.

/// A figure without trailing zeros: "2.5", "48000", "0.25".
std::string NumberText(double value);

/// A range of allowed values: "2 to 60".
std::string RangeText(std::string_view lowest, std::string_view highest);

template <std::integral Number>
std::string RangeText(Number lowest, Number highest) {
  return RangeText(std::to_string(lowest), std::to_string(highest));
}

/// The choices of a list: "a", "a or b", "a, b or c"; each item is a text
/// or an integer.
template <typename Items>
std::string JoinedWithOr(const Items& items) {
  std::string text;
  const std::size_t count = std::size(items);
  std::size_t i = 0;
  for (const auto& item : items) {
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    if constexpr (std::integral<std::remove_cvref_t<decltype(item)>>) {
      text += std::to_string(item);
    } else {
      text += item;
    }
    ++i;
  }
  return text;
}

}  // namespace morsemid
