#pragma once

#include <span>
#include <string_view>

namespace morsemid {

/// The Koch method's order of teaching the characters, first learnt first.
/// Lesson N keys the first N + 1 of them.
std::span<const std::string_view> KochOrder();

/// The Koch lessons: 1 (K and M) to the last, which holds the whole order.
inline constexpr int kFirstKochLesson = 1;
int LastKochLesson();

/// The characters of Koch lesson `lesson` (kFirstKochLesson to
/// LastKochLesson()), in the order learnt; the last is the newest.
std::span<const std::string_view> KochCharacters(int lesson);

}  // namespace morsemid
