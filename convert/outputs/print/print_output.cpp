/*
 * Adapts the print writer to the output interface: stretches are written as text while a clock
 * counts how long they would play. The handler at the end carries the factory that builds this
 * pair for a conversion.
 */
#include "convert/outputs/print/print_output.h"

#include "core/error_stop.h"
#include "convert/outputs/print/morse_print_writer.h"

namespace morsemid {
namespace {

class PrintOutputWriter : public OutputWriter {
 public:
  PrintOutputWriter(std::ostream& out, const Timing& timing) : writer_(out), clock_(timing) {}

  void Write(std::span<const Stretch> stretches) override {
    writer_.Write(stretches);
    // Reached only once the text is out: a failed write throws first, and the clock stays where it
    // was.
    clock_.Advance(stretches);
  }
  void ChangeUnit(std::int64_t unit_microseconds) override { clock_.ChangeUnit(unit_microseconds); }
  double seconds() const override { return clock_.seconds(); }
  OutputFigures Finish() override {
    writer_.Finish();
    // The figures keep their defaults, as no file is made.
    return {};
  }

 private:
  MorsePrintWriter writer_;
  PlayingClock clock_;
};

std::unique_ptr<OutputWriter> Make(const WriterInputs& inputs) {
  // Checked before the dereference below, since the writer keeps a reference to the stream for its
  // whole life.
  if (inputs.target.stream == nullptr) {
    throw IllegalFunctionCall("while printing (no stream to print on)");
  }
  return std::make_unique<PrintOutputWriter>(*inputs.target.stream, inputs.timing);
}

// The printed code goes out as it is keyed: it streams.
constexpr OutputHandler kHandler{
    .name = "print",
    .description = "the code as text",
    .help = "no file: print the text on standard output as dots and\n"
            "dashes, a blank between signs and \" / \" between words",
    .streams = true,
    .prints = true,
    .make = Make,
};

}  // namespace

const OutputHandler& PrintOutput() { return kHandler; }

}  // namespace morsemid
