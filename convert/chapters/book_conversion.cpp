/*
 * Converts a text into numbered chapter files and a playlist. The text is first read through to
 * find the chapters, then the names are settled and checked, and only then is anything converted.
 * Each conversion reads its own window of the one open TextSource, so the chapters must be done
 * one after another. What each conversion returns becomes a playlist entry.
 */
#include "convert/chapters/book_conversion.h"

#include <algorithm>

#include "convert/chapters/playlist.h"
#include "convert/files/file_names.h"
#include "convert/files/output_file.h"
#include "core/error_stop.h"
#include "core/printable.h"

namespace morsemid {
namespace {

// Passes everything on, and keeps how much playing time the output has
// laid down: a chapter's length in the playlist, whatever its output.
class TimedChapter : public ConversionListener {
 public:
  explicit TimedChapter(ConversionListener& listener) : listener_(listener) {}

  void TextRead() override { listener_.TextRead(); }
  void Keyed(std::string_view sign) override { listener_.Keyed(sign); }
  bool HearsSigns() const override { return listener_.HearsSigns(); }
  void Progress(std::uint64_t done_bytes, std::uint64_t total_bytes) override {
    listener_.Progress(done_bytes, total_bytes);
  }
  void LaidDown(double seconds) override {
    // The latest value replaces the one before: `seconds` is the total so far, not a step.
    seconds_ = seconds;
    listener_.LaidDown(seconds);
  }
  void TextKeyed() override { listener_.TextKeyed(); }
  PlayRequest Playing(double heard_seconds, double total_seconds) override {
    return listener_.Playing(heard_seconds, total_seconds);
  }

  double seconds() const { return seconds_; }

 private:
  ConversionListener& listener_;
  // Stays negative, which no real length is, if LaidDown is never heard.
  double seconds_ = -1;
};

// A playlist lists one name a line.
void CheckListable(const std::string& name, const std::string& playlist) {
  // Only the base name is looked at, since that is all an entry holds of the path.
  if (BaseName(name).find_first_of("\r\n") != std::string::npos) {
    throw ErrorStop("Path/File access error", "while creating " + playlist +
                                                  " (a playlist cannot list a name that holds a line end)");
  }
}

}  // namespace

BookResult ConvertBook(const ConversionRequest& request, ConversionListener& listener,
                       const ChapterWritten& written) {
  BookResult book;
  const std::string input_path = InputPath(request);
  book.input_path = input_path;
  TextSource text = request.origin->open(request.reading, input_path, request.input_name, request.words);
  // Each word keyed `repeat` times lasts about as many times as long.
  ChapterRule rule = *request.chapters;
  // The split measures each word keyed once, so the limit shrinks instead: 600 seconds with a
  // repeat of 3 cuts after 200. The limit in words is left as it is.
  rule.seconds /= std::max(request.repeat, 1);
  std::vector<ChapterBounds> chapters = SplitIntoChapters(text, rule, TimingFor(request.speed()), book.left_out);
  // The list holds only chapters with a sign in them, so a text without one also counts as having
  // no heading found.
  book.no_heading_found =
      request.chapters->heading &&
      std::none_of(chapters.begin(), chapters.end(), [](const ChapterBounds& chapter) { return chapter.headed; });
  // A text without a sign is one chapter, as silent as it would be whole.
  if (chapters.empty()) chapters.push_back({0, text.size(), "", false});
  const int count = static_cast<int>(chapters.size());
  book.chapters = count;

  // The names, as the output's own would be found in its folder.
  const int digits = std::max<int>(3, static_cast<int>(std::to_string(count).size()));
  // The chapters go in by number and the playlist last. The code below relies on that order: it
  // takes the playlist off the back, and chapter `number` is then at number - 1.
  std::vector<NameToResolve> names;
  for (int number = 1; number <= count; ++number) {
    names.push_back({ChapterFileName(request.output_name, number, digits), ""});
  }
  names.push_back({PlaylistName(request.output_name), ""});
  std::vector<std::string> paths;
  if (request.output_named) {
    for (const NameToResolve& name : names) paths.push_back(name.path);
  } else {
    // All names are resolved in one call, the playlist's with the chapters'; an output named by
    // the user is taken as it stands.
    paths = ResolveNames(names);
  }
  const std::string playlist_path = paths.back();
  paths.pop_back();

  // No file of the book may be another, or the text, or a file read.
  std::vector<RunFile> run_files;
  for (const std::string& path : paths) {
    CheckListable(path, playlist_path);
    // The flag is true for a file this run writes and false for the text, which it only reads.
    run_files.push_back({"the chapter " + path, path, true});
    if (request.captions) {
      const std::string captions = CaptionPathFor(path, *request.captions);
      run_files.push_back({"the captions " + captions, captions, true});
    }
  }
  run_files.push_back({"the playlist " + playlist_path, playlist_path, true});
  // A text that comes from no file has no path to clash with.
  if (request.origin->names_a_file) run_files.push_back({"the text " + input_path, input_path, false});
  run_files.insert(run_files.end(), request.files_read.begin(), request.files_read.end());
  CheckNoClash(run_files);

  const std::string album =
      request.settings.set.album.empty() ? TitleOf(request, input_path) : request.settings.set.album;
  std::vector<PlaylistEntry> entries;
  for (int number = 1; number <= count; ++number) {
    const ChapterBounds& chapter = chapters[static_cast<std::size_t>(number - 1)];
    // The window must be set before ConvertFile, which reads the chapter through `open_text`.
    text.Window(chapter.begin, chapter.end);
    // Each chapter starts from a fresh copy of the request, so no title or number carries over
    // from the last. Without `chapters` it is a plain conversion, and `output_named` keeps the
    // path that was checked above.
    ConversionRequest part = request;
    part.chapters.reset();
    part.open_text = &text;
    part.output_name = paths[static_cast<std::size_t>(number - 1)];
    part.output_named = true;
    const std::string first = FirstWords(chapter.opening);
    // A chapter with no opening words takes the album's name as its title.
    part.title = first.empty() ? album : first;
    part.settings.set.album = album;
    part.settings.set.track = number;
    part.settings.set.tracks = count;
    listener.Chapter(number, count);
    TimedChapter timed(listener);
    const ConversionResult result = ConvertFile(part, timed);
    // The audio's own length is preferred; a result without audio falls back on the time the
    // listener heard.
    entries.push_back({BaseName(result.output_path), result.audio ? result.audio->seconds : timed.seconds(),
                       part.title});
    // `written` may be empty, and calling an empty std::function throws.
    if (written) written(result, number, count);
  }

  // Last, once every chapter is in place.
  OutputFile playlist(playlist_path, playlist_path);
  playlist.Append(M3uPlaylist(entries, request.settings.set.artist));
  OutputFile* const set[] = {&playlist};
  CommitTogether(set);
  book.playlist_path = playlist.path();
  return book;
}

}  // namespace morsemid
