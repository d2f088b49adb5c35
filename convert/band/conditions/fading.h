#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "convert/band/band_context.h"
#include "convert/band/tone_quadrature.h"
#include "convert/sound/sample_stage.h"

namespace morsemid {

/// Rayleigh fading of the keyed tone (--qsb, and fast as --flutter): the
/// tone's phasor times a smoothed complex Gaussian process of mean power 1,
/// full depth, whose power stays correlated for 0.27 / `rate_hz` seconds
/// (its autocovariance falls to 1/e there). The process is complex
/// Gaussian knots, drawn from the seed and their index, summed under a
/// Gaussian kernel: a function of time alone. It works out a gain every
/// fraction of a millisecond and runs straight between them.
class Fading : public SampleStage {
 public:
  Fading(const BandContext& context, double rate_hz, std::uint64_t stream);
  void Process(std::span<float> samples, std::int64_t first) override;

  /// The process's gain at sample `index`, |gain|^2 of mean 1.
  std::complex<double> GainAt(std::int64_t index) const;

 private:
  std::complex<double> KnotSum(std::int64_t step) const;
  std::complex<double> Knot(std::int64_t knot) const;

  BandContext context_;
  std::uint64_t stream_;
  ToneQuadrature quadrature_;
  double width_ = 0;    // the kernel's standard deviation, in samples
  double spacing_ = 0;  // between knots, in samples
  double norm_ = 0;
  std::int64_t step_ = 1;  // samples between the gains worked out
  std::int64_t next_ = 0;
  float previous_ = 0;
  std::int64_t cached_step_ = -1;
  std::complex<double> cached_from_, cached_to_;
  // The knots drawn last, from `first_knot_` on: a step needs the same ones
  // as the step before it, but one or two.
  mutable std::vector<std::complex<double>> knots_;
  mutable std::int64_t first_knot_ = 0;
};

}  // namespace morsemid
