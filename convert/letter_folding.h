#pragma once

namespace morsemid {

/// The capital of a lower-case Latin letter: a → A, é → É, ĝ → Ĝ, ı → I,
/// ſ → S. Any other character comes back as it is, among them ß, whose
/// capital is two letters (the capital ẞ is its own character).
char32_t CapitalOf(char32_t character);

/// The bare letter A to Z under an accented Latin capital: Á → A, Ì → I,
/// Ő → O, Ș → S, Ł → L, Ø → O, Ð → D. 0 for anything else: a bare letter,
/// a letter with no Latin letter under it (Æ, Þ, ß), a lower-case letter
/// (fold it with CapitalOf first), any other character.
char32_t BaseLetterOf(char32_t capital);

}  // namespace morsemid
