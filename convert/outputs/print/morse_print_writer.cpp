#include "convert/outputs/print/morse_print_writer.h"

#include <cerrno>

#include "core/error_stop.h"

namespace morsemid {

MorsePrintWriter::MorsePrintWriter(std::ostream& out) : out_(out) {}

void MorsePrintWriter::Write(std::span<const Stretch> stretches) {
  for (const Stretch stretch : stretches) {
    switch (stretch) {
      case Stretch::kDot:
      case Stretch::kDash:
        // A separator waits for the tone after it, so that nothing is
        // printed for the silence before the first sign or after the last.
        if (sign_printed_ && pending_ == Separator::kWord) out_ << " / ";
        if (sign_printed_ && pending_ == Separator::kLetter) out_ << ' ';
        pending_ = Separator::kNone;
        sign_printed_ = true;
        out_ << (stretch == Stretch::kDot ? '.' : '-');
        break;
      case Stretch::kElementGap:
        break;
      case Stretch::kLetterGap:
        if (pending_ == Separator::kNone) pending_ = Separator::kLetter;
        break;
      case Stretch::kWordGap:
        pending_ = Separator::kWord;
        break;
    }
  }
  CheckStream();
}

void MorsePrintWriter::Finish() {
  out_ << '\n';
  out_.flush();
  CheckStream();
}

void MorsePrintWriter::CheckStream() const {
  if (out_) return;
  throw ErrorStopFromErrno(errno != 0 ? errno : EIO, "while writing the standard output");
}

}  // namespace morsemid
