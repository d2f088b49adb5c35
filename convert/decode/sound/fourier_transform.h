#pragma once

#include <complex>
#include <span>

namespace morsemid {

/// The discrete Fourier transform of `data` in place (radix 2, forward, no
/// scaling). The length must be a power of two.
void FourierTransform(std::span<std::complex<float>> data);

}  // namespace morsemid
