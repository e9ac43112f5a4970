#pragma once
// Numbers in the stored JSON text, independent of the process locale.
//
// Writing: 15 significant digits, trailing zeros dropped, fixed notation
// for decimal exponents -4 to 14, otherwise one digit, the fraction, "E",
// the exponent's sign and at least two digits (1E-05, 1.5E+20). Values that
// are not finite have no JSON form and are written as null.
//
// Reading: optional white space, an optional sign, digits with an optional
// "." fraction, an optional exponent, optional white space, and nothing
// else (no "Infinity", no grouping). A value too large for a double is
// refused; one too small reads as 0.

#include <optional>
#include <string>
#include <string_view>

namespace Game
{
void AppendJsonNumber(double value, std::u16string& out);
std::optional<double> ParseJsonNumber(std::u16string_view text);
} // namespace Game
