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

/// The plain sign that a typographic one stands for: the curly and low
/// quotation marks and guillemets (‘ ’ ‚ ‛ ′ → ', “ ” „ ‟ ″ « » → "), the
/// hyphens and dashes (‐ ‑ ‒ – — − → -) and the fraction slash (⁄ → /).
/// 0 for any other character.
char32_t PlainSignOf(char32_t character);

/// True for a combining accent (U+0300 to U+036F): a mark that a text in
/// decomposed form writes after the letter it belongs to.
constexpr bool IsCombiningAccent(char32_t character) { return character >= 0x300 && character <= 0x36F; }

/// The capital that `capital` A to Z with the combining `accent` after it
/// stands for (E and U+0301 are É, N and U+0303 are Ñ), or 0 when Unicode
/// has no such letter of its own.
char32_t ComposedLetter(char32_t capital, char32_t accent);

}  // namespace morsemid
