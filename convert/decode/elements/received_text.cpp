/*
 * Builds the text and its dots and dashes side by side, holding a word gap back until the next
 * sign arrives.
 */
#include "convert/decode/elements/received_text.h"

#include <utility>

namespace morsemid {

ReceivedText::ReceivedText(std::function<void(std::string_view)> shown) : shown_(std::move(shown)) {}

// Both callbacks keep this object's address, so it must stay in place and outlive the decoder
// using them.
ElementDecoder::Listener ReceivedText::Listener() {
  return {[this](const ReceivedSign& sign) { Sign(sign); }, [this] { WordGap(); }};
}

void ReceivedText::Sign(const ReceivedSign& sign) {
  std::string piece;
  if (!text_.empty()) {
    if (word_pending_) piece = " ";
    elements_ += word_pending_ ? " / " : " ";
  }
  word_pending_ = false;
  piece += sign.text;
  signs_.push_back(sign);
  elements_ += sign.elements;
  text_ += piece;
  if (shown_) shown_(piece);
}

void ReceivedText::WordGap() { word_pending_ = true; }

}  // namespace morsemid
