/*
 * Reorders the data by reversed index bits, then merges transforms of doubling size in place, so
 * no second buffer is needed; lengths 0 and 1 pass unchanged.
 */
#include "convert/decode/sound/fourier_transform.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace morsemid {

void FourierTransform(std::span<std::complex<float>> data) {
  const std::size_t n = data.size();
  // The bit-reversed order first, then the butterflies of each size.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    // Adds one to j from the top bit down: for n = 8, j runs 4, 2, 6 as i runs 1, 2, 3.
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t size = 2; size <= n; size <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(size);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += size) {
      std::complex<double> turn(1, 0);
      for (std::size_t k = 0; k < size / 2; ++k) {
        const std::complex<float> w(static_cast<float>(turn.real()), static_cast<float>(turn.imag()));
        const std::complex<float> odd = data[start + k + size / 2] * w;
        // The difference is stored first, since the next line overwrites the even term.
        data[start + k + size / 2] = data[start + k] - odd;
        data[start + k] += odd;
        turn *= step;
      }
    }
  }
}

}  // namespace morsemid
