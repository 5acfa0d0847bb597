// Names for the cases of a parameterised test, made from the words that describe each case.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace bourse::test {

// The words' letters and digits, the characters GoogleTest takes in a case's name: "a long
// margin call" names the case "alongmargincall".
inline std::string caseName(std::string_view words) {
  std::string name;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
  }
  return name;
}

}  // namespace bourse::test
