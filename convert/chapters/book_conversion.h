#pragma once

#include <functional>
#include <string>
#include <vector>

#include "convert/convert_file.h"

namespace morsemid {

/// What a book converted in chapters produced.
struct BookResult {
  std::string input_path;
  /// The playlist, written once every chapter is in place.
  std::string playlist_path;
  int chapters = 0;
  /// The heading of --chapters matched no line: the text is one chapter.
  bool no_heading_found = false;
  /// The characters of the whole text that have no Morse code.
  LeftOutReport left_out;
};

/// Hears of each chapter once its files are in place: its result, its
/// number (from 1) and how many there are.
using ChapterWritten = std::function<void(const ConversionResult& result, int number, int count)>;

/// A book in chapters (`request.chapters`): the text is read once to cut
/// it, then each chapter is converted as a run of its own (ConvertFile),
/// its output named NAME-001.EXT and on after the output's name (the
/// number with three digits, more when there are more chapters), its
/// captions beside it, tagged with its first words as its title, the
/// album (the text's title unless given), the artist, its number and how
/// many there are; each is put in place, with its captions, as soon as it
/// is complete. Once every chapter is, the playlist NAME.m3u beside them
/// lists them in order. Every name written is checked against every other
/// and against the files read before anything is written (FileClash). A
/// run that stops half-way (a signal, a full disk) leaves the chapters
/// already in place and no new playlist: an earlier one stays as it was.
/// `listener` hears Chapter before each chapter's conversion, then the
/// conversion itself. The request must have passed its check.
BookResult ConvertBook(const ConversionRequest& request, ConversionListener& listener,
                       const ChapterWritten& written);

}  // namespace morsemid
