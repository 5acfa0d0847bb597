/*
 * Runs terminalText over a table of byte strings, one test per row: line feeds and well-formed
 * printable UTF-8 must pass unchanged, while other control characters and malformed bytes come out
 * as question marks.
 */
#include "console/terminal_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"

namespace bourse {
namespace {

struct Shown {
  const char* what;
  std::string text;
  std::string shown;
};

class TerminalText : public testing::TestWithParam<Shown> {};

TEST_P(TerminalText, KeepsWhatPrintsAndShowsEveryControlAsAQuestionMark) {
  EXPECT_EQ(terminalText(GetParam().text), GetParam().shown);
}

// Each refused byte gives its own question mark, so the two-byte control \xc2\x9b gives two. The
// literals with \x9b are split because a hex escape takes in every hex digit that follows, here
// the 31 of 31mz.
INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalText,
    testing::Values(
        Shown{"plain", "/home/ann/.local/state/bourse", "/home/ann/.local/state/bourse"},
        Shown{"line feeds kept", "one\ntwo\n", "one\ntwo\n"},
        Shown{"escape and bell", "a\x1b]0;x\x07z", "a?]0;x?z"},
        Shown{"carriage return, tab, DEL", "a\rb\tc\x7f", "a?b?c?"},
        Shown{"umlaut and euro kept", "M\xc3\xbcller \xe2\x82\xac", "M\xc3\xbcller \xe2\x82\xac"},
        Shown{"four-byte character kept", "\xf0\x9f\x93\x88", "\xf0\x9f\x93\x88"},
        Shown{"no-break space kept", "\xc2\xa0", "\xc2\xa0"},
        Shown{"lone CSI byte",
              "a\x9b"
              "31mz",
              "a?31mz"},
        Shown{"C1 CSI in UTF-8",
              "a\xc2\x9b"
              "31mz",
              "a??31mz"},
        Shown{"overlong slash", "\xc0\xaf", "??"}, Shown{"surrogate half", "\xed\xa0\x80", "???"},
        Shown{"cut-short character at the end", "ab\xe2\x82", "ab??"},
        Shown{"beyond Unicode", "\xf4\x90\x80\x80", "????"}),
    [](const auto& info) { return test::caseName(info.param.what); });

}  // namespace
}  // namespace bourse
