/*
 * Keeps the Koch teaching order in one constant table and serves each lesson as a view of its
 * first entries, without copying.
 */
#include "convert/lessons/koch_order.h"

#include <array>

namespace morsemid {
namespace {

constexpr std::array<std::string_view, 41> kKochOrder = {
    "K", "M", "U", "R", "E", "S", "N", "A", "P", "T", "L", "W", "I", ".",
    "J", "Z", "=", "F", "O", "Y", ",", "V", "G", "5", "/", "Q", "9", "2",
    "H", "3", "8", "B", "?", "4", "7", "C", "1", "D", "6", "0", "X"};

}  // namespace

std::span<const std::string_view> KochOrder() { return kKochOrder; }

int LastKochLesson() { return static_cast<int>(kKochOrder.size()) - 1; }

std::span<const std::string_view> KochCharacters(int lesson) {
  // Lesson 1 views 2 entries, lesson 40 all 41.
  return KochOrder().first(static_cast<std::size_t>(lesson) + 1);
}

}  // namespace morsemid
