#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/decode/elements/element_decoder.h"

namespace morsemid {

/// The received signs as text, one blank between words (none before the
/// first word or after the last), and as dots and dashes the way --print
/// writes them (signs apart by a blank, words by " / "). `shown` (when
/// given) gets each piece of text as it comes.
class ReceivedText {
 public:
  explicit ReceivedText(std::function<void(std::string_view)> shown = {});

  /// A listener for the ElementDecoder that feeds this.
  ElementDecoder::Listener Listener();

  void Sign(const ReceivedSign& sign);
  void WordGap();

  const std::string& text() const { return text_; }
  const std::string& elements() const { return elements_; }
  const std::vector<ReceivedSign>& signs() const { return signs_; }

 private:
  std::function<void(std::string_view)> shown_;
  std::string text_;
  std::string elements_;
  std::vector<ReceivedSign> signs_;
  bool word_pending_ = false;
};

}  // namespace morsemid
