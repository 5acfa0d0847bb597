// Text the game writes on the terminal outside its screen: lines on standard output and standard
// error, which may carry a folder's name from the environment or a file's name from the command
// line.
#pragma once

#include <string>

namespace bourse {

// The text with every byte that could make the terminal do something shown as "?": the
// control characters (line feeds apart), DEL, the C1 controls in their UTF-8 form (U+0080 to
// U+009F, which a terminal may take as the start of an escape sequence) and every byte that is
// not part of a well-formed UTF-8 character (a lone 0x9B is a control sequence introducer to a
// terminal of eight-bit characters).  Printable ASCII and well-formed UTF-8 characters from
// U+00A0 up stay as they are.
std::string terminalText(const std::string& text);

}  // namespace bourse
