/*
 * Turns caption times and text into the lines of three caption formats, and names the files that
 * hold them. Each time is rounded once to a whole number of the format's smallest step and then
 * split by division, so a carry runs through to the seconds and minutes. No state is kept: the
 * caller numbers the captions and puts header and cues in order.
 */
#include "convert/captions/caption_format.h"

#include <cmath>
#include <cstdio>

#include "convert/files/file_names.h"
#include "core/ascii_case.h"

namespace morsemid {
namespace {

// "[mm:ss.xx]", the minutes as many digits as they need.
std::string LrcTime(double seconds) {
  // 59.996 s becomes 6000 and so [01:00.00], never a 60 in the seconds. Hours stay in the minutes:
  // 3725 s gives [62:05.00]. The time must not be negative, as the cast would wrap it.
  const auto centiseconds = static_cast<std::uint64_t>(std::llround(seconds * 100));
  char text[48];
  std::snprintf(text, sizeof text, "[%02llu:%02llu.%02llu]",
                static_cast<unsigned long long>(centiseconds / 6000),
                static_cast<unsigned long long>(centiseconds / 100 % 60),
                static_cast<unsigned long long>(centiseconds % 100));
  return text;
}

// "hh:mm:ss,mmm" (SubRip) or "hh:mm:ss.mmm" (WebVTT).
std::string ClockTime(double seconds, char separator) {
  const auto milliseconds = static_cast<std::uint64_t>(std::llround(seconds * 1000));
  char text[48];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu%c%03llu",
                static_cast<unsigned long long>(milliseconds / 3'600'000),
                static_cast<unsigned long long>(milliseconds / 60'000 % 60),
                static_cast<unsigned long long>(milliseconds / 1000 % 60), separator,
                static_cast<unsigned long long>(milliseconds % 1000));
  return text;
}

// One pass over the text, so the "&" of an entity just written is not escaped again.
std::string VttText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '&') {
      escaped += "&amp;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The comparison is exact: "srt" is found, "SRT" is not.
std::optional<CaptionFormat> CaptionFormatNamed(std::string_view name) {
  for (const CaptionFormat format : {CaptionFormat::kLrc, CaptionFormat::kSrt, CaptionFormat::kVtt}) {
    if (name == CaptionExtension(format)) return format;
  }
  return std::nullopt;
}

std::string_view CaptionExtension(CaptionFormat format) {
  switch (format) {
    case CaptionFormat::kLrc:
      return "lrc";
    case CaptionFormat::kSrt:
      return "srt";
    case CaptionFormat::kVtt:
      break;
  }
  return "vtt";
}

std::string CaptionPathFor(const std::string& output, CaptionFormat format) {
  const std::string_view extension = CaptionExtension(format);
  const std::string base = BaseName(output);
  const std::size_t point = base.find_last_of('.');
  // Only what follows the last point counts, and one small letter there, as in "x.Mp3", is enough
  // for a small extension. A point that starts the name starts no extension.
  const bool capitals = point != std::string::npos && point > 0 &&
                        base.find_first_of("abcdefghijklmnopqrstuvwxyz", point) == std::string::npos;
  return WithExtension(output, capitals ? AsciiUppercase(extension) : std::string(extension));
}

std::string CaptionHeader(CaptionFormat format) {
  return format == CaptionFormat::kVtt ? "WEBVTT\n\n" : "";
}

std::string CaptionCue(CaptionFormat format, std::uint64_t number, double start, double end,
                       std::string_view text) {
  switch (format) {
    case CaptionFormat::kLrc:
      // The second line has a time and no text: it clears the caption, which would otherwise stay
      // until the next one.
      return LrcTime(start) + std::string(text) + "\n" + LrcTime(end) + "\n";
    case CaptionFormat::kSrt:
      return std::to_string(number) + "\n" + ClockTime(start, ',') + " --> " + ClockTime(end, ',') +
             "\n" + std::string(text) + "\n\n";
    case CaptionFormat::kVtt:
      break;
  }
  // A blank line ends the cue, so `text` must not hold one itself. WebVTT needs no `number`.
  return ClockTime(start, '.') + " --> " + ClockTime(end, '.') + "\n" + VttText(text) + "\n\n";
}

}  // namespace morsemid
