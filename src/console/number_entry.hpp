// Reading a typed line as a number or a text, as the prompts do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/numbers.hpp"

namespace bourse {

// A number line: empty (0), or an optional sign, digits with an optional point and digits, or a
// point and digits, and an optional exponent, with blanks around.  The value is returned as the
// target variable would hold it (rounded half to even for Integer, to single for Single).  No value
// for anything else: a comma outside quotes, a malformed number, a value that is not finite or
// that overflows the target.
std::optional<double> parseNumberEntry(std::string_view line, Precision target);

// A text line: the line without surrounding blanks; a text in double quotes keeps its commas and
// loses its quotes.  No value when a comma stands outside quotes.
std::optional<std::string> parseTextEntry(std::string_view line);

}  // namespace bourse
