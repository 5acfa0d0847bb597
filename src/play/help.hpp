// The help's pages and how its keys move through them; the page loop itself is showHelp
// (play.hpp), the drawing screen::drawHelpPage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bourse::play {

struct HelpPageText {
  int topic;  // 0-based
  std::string_view title;
  std::vector<std::string> lines;
};

// Every page in order: each topic's pages together, its first page first.
std::vector<HelpPageText> helpPages();
// The topics' short names, in their order (the digits 1 to 9 and then 0 open them).
std::vector<std::string_view> helpTopics();
// The page a key leads to from the given one: Space or PgDn the next page, PgUp the one before
// (both stop at the ends), a digit the first page of its topic, Right or Down the next topic's
// first page, Left or Up the one before's.  Any other key stays.
int nextHelpPage(const std::vector<HelpPageText>& pages, int page, const std::string& key);
// Esc, q or Q.
bool leavesHelp(const std::string& key);

}  // namespace bourse::play
