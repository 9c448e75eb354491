// round.h - the toolkit's real-to-integer conversions. Pixel positions throughout depend
// on them. Both saturate to the 16-bit range and give 0 for NaN, so no conversion is ever
// undefined, whatever the reals hold.
//
// Usage: Round(x) for a pixel position, Trunc(x) where the fraction is dropped. Pure
// inline functions: no state, no allocation.
#pragma once

#include <cmath>
#include <cstdint>

// To the nearest integer, halves to the even neighbour (4.5 gives 4, 5.5 gives 6).
inline int16_t Round(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0) return INT16_MAX;
  if (value <= -32768.0) return INT16_MIN;
  return static_cast<int16_t>(std::nearbyint(value));
}

// Drops the fraction.
inline int16_t Trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0) return INT16_MAX;
  if (value <= -32768.0) return INT16_MIN;
  return static_cast<int16_t>(value);
}
