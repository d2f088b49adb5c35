#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "convert/sound/sample_source.h"

namespace morsemid::testing {

/// Samples held in memory as a source, read in pieces of at most `piece`
/// samples, as a file or the sound server hands them over.
class SampleVector : public SampleSource {
 public:
  SampleVector(std::vector<float> samples, int rate, std::size_t piece = 4096)
      : samples_(std::move(samples)), rate_(rate), piece_(piece) {}
  int rate() const override { return rate_; }
  std::size_t Read(std::span<float> into) override {
    const std::size_t count = std::min({into.size(), piece_, samples_.size() - at_});
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(at_), count, into.begin());
    at_ += count;
    return count;
  }

 private:
  std::vector<float> samples_;
  int rate_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

}  // namespace morsemid::testing
