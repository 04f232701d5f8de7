// Rounding a double to single precision where the output depends on it.
#pragma once

namespace orvane {

// `value` rounded to the nearest float, as a double. Kept out of line on purpose: when
// the X and Y of a point are each rounded this way, GCC 12's basic-block vectorizer
// pairs the two and drops the float round trip altogether, which moves chord points and
// piece counts in their last digits. The build also turns that vectorizer off for GCC;
// this keeps the rounding whatever the compiler and its flags.
[[gnu::noinline]] inline double RoundToSingle(double value) { return static_cast<float>(value); }

}  // namespace orvane
