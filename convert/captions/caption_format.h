#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morsemid {

/// The caption files written beside an audio file: LRC (a music player's
/// lyrics, to 10 ms, no end times), SubRip and WebVTT (to 1 ms).
enum class CaptionFormat { kLrc, kSrt, kVtt };

/// The format of --captions NAME ("lrc", "srt", "vtt"), or nothing.
std::optional<CaptionFormat> CaptionFormatNamed(std::string_view name);
/// The names, for messages and --help: "lrc, srt or vtt".
inline constexpr std::string_view kCaptionFormatNames = "lrc, srt or vtt";
/// The file name extension, which is also the name: "srt".
std::string_view CaptionExtension(CaptionFormat format);

/// The caption file beside the audio file `output`: its extension replaced
/// by the format's, in capitals when the output's is ("x.mp3" gives
/// "x.srt", "NOTES.MP3" gives "NOTES.SRT").
std::string CaptionPathFor(const std::string& output, CaptionFormat format);

/// --captions-delay: 0 to this many seconds.
inline constexpr double kLongestCaptionDelay = 60;
/// With a delay, the last caption, which no next one ends, is shown as long
/// as its word took to key, and at least this long.
inline constexpr double kShortestLastCaption = 1;

/// What a caption file starts with: "WEBVTT" and a blank line for WebVTT,
/// nothing for the others.
std::string CaptionHeader(CaptionFormat format);

/// One caption, the `number`th (from 1), shown from `start` to `end`
/// seconds: "[00:01.23]PARIS" and "[00:02.04]" in LRC, the numbered
/// block "00:00:01,230 --> 00:00:02,040" in SubRip, the same with a point
/// in WebVTT (where "<", ">" and "&" are written as entities).
std::string CaptionCue(CaptionFormat format, std::uint64_t number, double start, double end,
                       std::string_view text);

}  // namespace morsemid
