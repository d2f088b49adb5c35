#pragma once

#include <string>
#include <string_view>

namespace morsemid {

/// The code-page-437 bytes that echo a keyed sign (UTF-8, a prosign in its
/// brackets) on the screen. A letter the code page lacks (À, È, Ð, Ø, Ĝ,
/// Ĥ, Ĵ, Ŝ) is shown as the letter under its accent or stroke; one with
/// none (Þ) as "?".
std::string EchoedSign(std::string_view sign);

}  // namespace morsemid
