#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key.h"
#include "console/screen.h"
#include "support/scripted_terminal.h"

namespace morsemid::testing {

/// The glyphs of columns first..last of a row, as UTF-8.
std::string Columns(const Screen& screen, int row, int first, int last);

/// `text` without its trailing blanks.
std::string Trimmed(std::string text);

/// A script of keys: text typed character by character, and named keys.
using Stroke = std::variant<std::string_view, Key>;

/// Appends the strokes to the terminal's script.
void Play(ScriptedTerminal& terminal, const std::vector<Stroke>& strokes);

}  // namespace morsemid::testing
