#include "convert/chapters/chapter_split.h"

#include <algorithm>

#include "convert/morse/morse_keying.h"
#include "core/error_stop.h"

namespace morsemid {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The length of the timeline laid down, in seconds.
class SecondsCounter : public TimelineWriter {
 public:
  explicit SecondsCounter(const Timing& timing) : timing_(timing) {}
  void Write(std::span<const Stretch> stretches) override {
    for (const Stretch stretch : stretches) seconds_ += timing_.SecondsOf(stretch);
  }
  double seconds() const { return seconds_; }

 private:
  Timing timing_;
  double seconds_ = 0;
};

// Nobody hears the signs: the keyer gathers them.
class Unheard : public ConversionListener {
 public:
  bool HearsSigns() const override { return false; }
};

}  // namespace

// A chapter as it is read: prepared as the conversion will prepare it.
class ChapterSplitter::Part {
 public:
  Part(std::uint64_t begin, const PreparationRules& rules, const Timing& timing, bool timed,
       LeftOutReport& left_out)
      : begin_(begin), alphabet_(rules.alphabet), preparer_(rules, left_out), counter_(timing) {
    if (timed) keyer_.emplace(counter_, unheard_);
  }

  std::uint64_t begin() const { return begin_; }
  void Headed() { headed_ = true; }
  // A chapter that starts at a heading is titled by the heading's words
  // alone, when it has any.
  void LineEnded() {
    if (headed_ && first_.find_first_not_of(' ') != std::string::npos) opening_closed_ = true;
  }

  void Take(std::string_view bytes) {
    prepared_.clear();
    preparer_.Feed(bytes, prepared_);
    Absorb();
  }

  // Whether the chapter is long enough to end at the next word gap.
  bool Full(const ChapterRule& rule) const {
    return (rule.words > 0 && words_ >= rule.words) ||
           (rule.seconds > 0 && counter_.seconds() >= rule.seconds);
  }

  // The chapter up to `end`, or nothing when it holds no sign.
  std::optional<ChapterBounds> Finish(std::uint64_t end) {
    prepared_.clear();
    preparer_.Finish(prepared_);
    Absorb();
    if (words_ == 0) return std::nullopt;
    return ChapterBounds{begin_, end, first_, headed_};
  }

 private:
  void Absorb() {
    for (const char c : prepared_) {
      if (c == ' ') {
        blank_last_ = true;
      } else if (blank_last_) {
        ++words_;
        blank_last_ = false;
      }
    }
    if (!opening_closed_ && first_.size() < kOpeningBytes) {
      first_.append(prepared_, 0, std::min(prepared_.size(), kOpeningBytes - first_.size()));
    }
    if (keyer_ && !prepared_.empty()) KeySigns(prepared_, alphabet_, *keyer_);
  }

  std::uint64_t begin_;
  bool headed_ = false;
  bool opening_closed_ = false;
  Alphabet alphabet_;
  TextPreparer preparer_;
  std::string prepared_;
  std::string first_;
  std::uint64_t words_ = 0;
  bool blank_last_ = true;
  SecondsCounter counter_;
  Unheard unheard_;
  std::optional<Keyer> keyer_;
};

ChapterSplitter::ChapterSplitter(const ChapterRule& rule, const PreparationRules& rules,
                                 const Timing& timing, LeftOutReport& left_out)
    : rule_(rule), rules_(rules), timing_(timing), left_out_(left_out) {
  part_ = std::make_unique<Part>(0, rules_, timing_, rule_.seconds > 0, left_out_);
}

ChapterSplitter::~ChapterSplitter() = default;

void ChapterSplitter::Cut(std::uint64_t at) {
  if (std::optional<ChapterBounds> chapter = part_->Finish(at)) chapters_.push_back(std::move(*chapter));
  if (chapters_.size() >= kMostChapters) {
    throw IllegalFunctionCall("while cutting the text into chapters (a book has at most " +
                              std::to_string(kMostChapters) + ")");
  }
  part_ = std::make_unique<Part>(at, rules_, timing_, rule_.seconds > 0, left_out_);
}

void ChapterSplitter::Feed(std::string_view bytes) {
  if (rule_.heading) {
    FeedLines(bytes);
  } else {
    FeedWords(bytes);
  }
  offset_ += bytes.size();
}

// A line's first bytes are held back until it is known whether it starts
// a chapter: then they go to the chapter it starts, or to the one before.
void ChapterSplitter::DecideLine() {
  std::string_view line = line_head_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (rule_.heading->Matches(line)) {
    if (line_start_ > part_->begin()) Cut(line_start_);
    part_->Headed();
  }
  part_->Take(line_head_);
  line_decided_ = true;
}

void ChapterSplitter::FeedLines(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t line_end = bytes.find('\n', i);
    if (line_decided_) {
      const std::size_t end = line_end == std::string_view::npos ? bytes.size() : line_end + 1;
      part_->Take(bytes.substr(i, end - i));
      i = end;
    } else {
      const std::size_t room = ChapterHeading::kHeadBytes - line_head_.size();
      const std::size_t end = std::min(std::min(line_end, bytes.size()), i + room);
      line_head_.append(bytes.substr(i, end - i));
      i = end;
      if (line_end == i) {
        DecideLine();
        part_->Take(bytes.substr(i, 1));
        ++i;
      } else if (line_head_.size() >= ChapterHeading::kHeadBytes) {
        DecideLine();
      }
    }
    if (line_end != std::string_view::npos && i == line_end + 1) {
      part_->LineEnded();
      line_head_.clear();
      line_decided_ = false;
      line_start_ = offset_ + i;
    }
  }
}

void ChapterSplitter::FeedWords(std::string_view bytes) {
  std::size_t given = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool blank = IsBlank(bytes[i]);
    if (!blank && !in_word_) {
      // A word starts: the chapter so far is prepared, and ends here if it
      // is long enough.
      part_->Take(bytes.substr(given, i - given));
      given = i;
      if (part_->Full(rule_)) Cut(offset_ + i);
    }
    in_word_ = !blank;
  }
  part_->Take(bytes.substr(given));
}

std::vector<ChapterBounds> ChapterSplitter::Finish() {
  if (rule_.heading && !line_decided_ && !line_head_.empty()) DecideLine();
  if (std::optional<ChapterBounds> chapter = part_->Finish(offset_)) chapters_.push_back(std::move(*chapter));
  part_.reset();
  return std::move(chapters_);
}

std::vector<ChapterBounds> SplitIntoChapters(TextSource& text, const ChapterRule& rule,
                                             const Timing& timing, LeftOutReport& left_out) {
  ChapterSplitter splitter(rule, PreparationRules{text.alphabet(), text.encoding()}, timing, left_out);
  text.BeginBytes();
  for (std::string_view piece = text.NextBytes(); !piece.empty(); piece = text.NextBytes()) {
    splitter.Feed(piece);
  }
  return splitter.Finish();
}

}  // namespace morsemid
