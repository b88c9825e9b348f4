#pragma once
// Number texts shared by writers and reports.

#include <string>

namespace loomset {

// The shortest decimal text that reads back as the same double: fixed notation with at
// least one digit after the point for magnitudes in [1e-4, 1e16) and zero ("0.0", "5.0",
// "33.33333333333333"), otherwise scientific with a sign and at least two exponent digits
// ("9.999999999999999e-06", "1e+16").
std::string shortest_repr(double value);

}  // namespace loomset
