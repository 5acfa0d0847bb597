#include "support/screen_structure.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/play.hpp"
#include "screen/screen.hpp"

namespace bourse::test {
namespace {

// The box constants are plain chars, which may be signed. Without the casts a code above 127 could
// be negative and never equal the grid's unsigned one.
bool isBoxCharacter(std::uint8_t c) {
  return c == static_cast<std::uint8_t>(kBoxTopLeft) ||
         c == static_cast<std::uint8_t>(kBoxTopRight) ||
         c == static_cast<std::uint8_t>(kBoxBottomLeft) ||
         c == static_cast<std::uint8_t>(kBoxBottomRight) ||
         c == static_cast<std::uint8_t>(kBoxHorizontal) ||
         c == static_cast<std::uint8_t>(kBoxVertical);
}

// A column that holds box characters on most rows of the panels carries a frame's side.
bool columnCarriesFrame(const ScreenGrid& grid, int column) {
  // A whole side fills all 41 rows. Asking for only 20 lets a frame with up to 21 cells missing
  // still count as one, so that checkFrame reports the damage instead of the screen passing as
  // another kind.
  int count = 0;
  for (int row = 1; row <= 41; ++row) count += isBoxCharacter(grid.at(row, column).character);
  return count >= 20;
}

std::string where(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

void checkCell(const ScreenGrid& grid, int row, int column, char wanted, const char* frame,
               std::vector<std::string>& faults) {
  if (grid.at(row, column).character != static_cast<std::uint8_t>(wanted)) {
    faults.push_back(std::string("the ") + frame + " is broken at " + where(row, column) + ": '" +
                     cp437ToUtf8(grid.at(row, column).character) + "'");
  }
}

void checkFrame(const ScreenGrid& grid, int top, int left, int bottom, int right, const char* frame,
                std::vector<std::string>& faults) {
  // Remembers where this frame's faults begin, so that the cut at the end keeps its first one and
  // leaves those of earlier frames alone.
  const std::size_t before = faults.size();
  checkCell(grid, top, left, kBoxTopLeft, frame, faults);
  checkCell(grid, top, right, kBoxTopRight, frame, faults);
  checkCell(grid, bottom, left, kBoxBottomLeft, frame, faults);
  checkCell(grid, bottom, right, kBoxBottomRight, frame, faults);
  for (int column = left + 1; column < right; ++column) {
    checkCell(grid, top, column, kBoxHorizontal, frame, faults);
    checkCell(grid, bottom, column, kBoxHorizontal, frame, faults);
  }
  for (int row = top + 1; row < bottom; ++row) {
    checkCell(grid, row, left, kBoxVertical, frame, faults);
    checkCell(grid, row, right, kBoxVertical, frame, faults);
  }
  // One line says enough about one frame.
  if (faults.size() > before + 1) faults.resize(before + 1);
}

std::string keyBarText() {
  std::string bar = " ";
  for (std::string_view label : play::keyBarLabels()) {
    bar += label;
    bar += ' ';
  }
  return bar;
}

std::string textOf(const ScreenGrid& grid, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= grid.columns(); ++c) {
    text += static_cast<char>(grid.at(row, c).character);
  }
  return text;
}

// The key bar on row 43 and nothing on row 42.
void checkBelowThePanels(const ScreenGrid& grid, std::vector<std::string>& faults) {
  const std::string bar = keyBarText();
  if (textOf(grid, 43, 1, static_cast<int>(bar.size())) != bar) {
    faults.push_back("the key bar is not on row 43: '" + textOf(grid, 43, 1, 80) + "'");
  }
  if (textOf(grid, 42, 1, 80) != std::string(80, ' ')) {
    faults.push_back("text below the panels on row 42: '" + textOf(grid, 42, 1, 80) + "'");
  }
}

}  // namespace

std::vector<std::string> structureFaults(const ScreenGrid& grid, int scrollCount) {
  std::vector<std::string> faults;
  if (grid.columns() != 80 || grid.rows() != 43) return faults;
  if (scrollCount > 0) {
    faults.push_back("the whole screen has scrolled up " + std::to_string(scrollCount) +
                     " row(s) since it was cleared");
  }
  // The help: one frame round the whole screen, with nothing drawn on it.
  if (grid.at(43, 1).character == static_cast<std::uint8_t>(kBoxBottomLeft)) {
    checkFrame(grid, 1, 1, 43, 80, "help's frame", faults);
    return faults;
  }
  // The final standings: the table's frame, the prompt on the last row.
  if (textOf(grid, 2, 1, 80).find("The final standings") != std::string::npos) {
    checkFrame(grid, 1, 1, 13, 80, "standings' frame", faults);
    checkFrame(grid, 14, 1, 41, 80, "road chart's frame", faults);
    if (textOf(grid, 43, 34, 14) != "Press any Key.") {
      faults.push_back("the standings' prompt is not on row 43: '" + textOf(grid, 43, 1, 80) + "'");
    }
    return faults;
  }
  // The hall of fame: one frame over the panels, the prompt on the last row.
  if (textOf(grid, 2, 1, 80).find("Hall of fame") != std::string::npos) {
    checkFrame(grid, 1, 1, 41, 80, "hall of fame's frame", faults);
    if (textOf(grid, 43, 34, 14) != "Press any Key.") {
      faults.push_back("the hall of fame's prompt is not on row 43: '" + textOf(grid, 43, 1, 80) +
                       "'");
    }
    return faults;
  }
  // A chart page: one frame over the panels' whole width, the key bar below it.
  if (isChartPage(grid)) {
    checkFrame(grid, 1, 1, 41, 80, "chart page's frame", faults);
    checkBelowThePanels(grid, faults);
    return faults;
  }
  // The main screen's panels: the message window (or the alert window in its place) and the
  // assets box on the right, the key bar below them.
  if (columnCarriesFrame(grid, 80)) {
    checkFrame(grid, 1, 45, 24, 80, "message window", faults);
    checkFrame(grid, 25, 45, 41, 80, "assets box", faults);
    checkBelowThePanels(grid, faults);
    // The report and history frames over the left panel.
    if (columnCarriesFrame(grid, 1)) checkFrame(grid, 1, 1, 41, 44, "left panel's frame", faults);
  }
  return faults;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What is wrong with one row's figures, or nothing.
// `framed`: the frames are the panels' (a chart's axes and markers stand against its lines by
// design).
std::optional<std::string> rowFault(const std::string& row, bool framed) {
  const std::size_t n = row.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = row[i];
    const char next = i + 1 < n ? row[i + 1] : ' ';
    const char afterNext = i + 2 < n ? row[i + 2] : ' ';
    // A percentage ends its figure; a "%" before one marks a figure too wide for its picture.
    if (c == '%' && (isDigit(next) || ((next == '-' || next == '.') && isDigit(afterNext)))) {
      return "a figure too wide for its picture behind a \"%\"";
    }
    // A figure straight against a frame's side or corner has lost the blank that keeps it apart
    // from the frame.  A percentage's "%" may stand there: the market line fills its window when
    // the market and the rate are at their widest, and has always shown so.
    if (framed && isDigit(c) && isBoxCharacter(static_cast<std::uint8_t>(next))) {
      return "a figure touching the frame";
    }
    if (framed && isBoxCharacter(static_cast<std::uint8_t>(c)) && isDigit(next)) {
      return "a figure touching the frame";
    }
    if (!isDigit(c)) continue;
    // The power of ten of the short form: a digit, "E", the power.
    if (next == 'E' && (isDigit(afterNext) || afterNext == '-')) continue;
    if (isLetter(next)) return "a figure run into a word";
    if (next == '$' || (next == '-' && isDigit(afterNext))) return "two figures run together";
  }
  // Each figure: a run of digits, commas and points.
  for (std::size_t i = 0; i < n;) {
    if (!isDigit(row[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && (isDigit(row[end]) || row[end] == ',' || row[end] == '.')) ++end;
    while (end > i && (row[end - 1] == ',' || row[end - 1] == '.')) --end;  // ends a sentence
    const std::string figure = row.substr(i, end - i);
    i = end;
    if (std::count(figure.begin(), figure.end(), '.') > 1) return "two figures run together";
    const std::size_t firstComma = figure.find(',');
    if (firstComma == std::string::npos) continue;
    // Commas stand between groups of three digits (up to the point).
    const std::string whole = figure.substr(0, figure.find('.'));
    if (firstComma == 0 || firstComma > 3) return "two figures run together";
    for (std::size_t at = firstComma; at < whole.size(); at += 4) {
      if (whole[at] != ',' || whole.size() < at + 4 ||
          !(isDigit(whole[at + 1]) && isDigit(whole[at + 2]) && isDigit(whole[at + 3]))) {
        return "two figures run together";
      }
    }
  }
  return std::nullopt;
}

// A column of a listing: the figure stands within `first` to `last` with a blank on each side
// (before it only when `blankBefore`: a price may follow the longest stock name directly), and
// ends on `last` when it is right-aligned.
struct Column {
  int first;
  int last;
  bool rightAligned;
  bool blankBefore = true;
};

// A listing whose rows keep their figures in fixed columns: recognised by its heading, its rows
// by a mark on `markColumn` (a non-blank there, or a digit when `digitMark`).
struct Listing {
  const char* name;
  int headingRow;
  int headingColumn;
  std::string_view heading;
  int markColumn;
  bool digitMark;
  std::vector<Column> columns;
};

constexpr std::string_view kPurchasedHeading = "Purchased Stock       Price  Ave        Shares";
constexpr std::string_view kShortedHeading = "Shorted Stock         Price  Ave        Shares";

const std::vector<Listing>& listings() {
  static const std::vector<Listing> all = {
      // F1: price, average, shares, value and gain or loss of each position.
      {"portfolio",
       4,
       1,
       kPurchasedHeading,
       1,
       false,
       {{22, 26, true, false}, {28, 33, true}, {35, 45, true}, {49, 63, true}, {66, 79, true}}},
      {"portfolio",
       4,
       1,
       kShortedHeading,
       1,
       false,
       {{22, 26, true, false}, {28, 33, true}, {35, 45, true}, {49, 63, true}, {66, 79, true}}},
      // F7: the year's price, right-aligned on column 17, and the market level, which may run on
      // to column 34.
      {"price history",
       4,
       2,
       "   Year     Price    Market    Int. Rate  ",
       7,
       true,
       {{9, 17, true}, {23, 34, false}}},
  };
  return all;
}

bool textAt(const std::string& row, int column, std::string_view text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  return row.size() >= at + text.size() && row.compare(at, text.size(), text) == 0;
}

// The final standings, whose road chart marks each player's years with his number.
bool showsRoadChart(const ScreenGrid& grid) {
  std::string row;
  for (int column = 1; column <= grid.columns(); ++column) {
    row += static_cast<char>(grid.at(2, column).character);
  }
  return row.find("The final standings") != std::string::npos;
}

// The listing the screen shows, or none.
const Listing* listingShown(const ScreenGrid& grid) {
  for (const Listing& listing : listings()) {
    std::string row;
    for (int column = 1; column <= grid.columns(); ++column) {
      row += static_cast<char>(grid.at(listing.headingRow, column).character);
    }
    if (textAt(row, listing.headingColumn, listing.heading)) return &listing;
  }
  return nullptr;
}

// What is wrong with one row of a listing's figures, or nothing: a figure running past its
// column, or a right-aligned one not ending where the column ends.
std::optional<std::string> listingRowFault(const Listing& listing, int rowNumber,
                                           const std::string& row) {
  if (rowNumber <= listing.headingRow || rowNumber > 41) return std::nullopt;
  const auto cell = [&row](int column) { return row[static_cast<std::size_t>(column - 1)]; };
  const char mark = cell(listing.markColumn);
  if (listing.digitMark ? !isDigit(mark) : mark == ' ') return std::nullopt;
  if (textAt(row, 1, kPurchasedHeading) || textAt(row, 1, kShortedHeading)) return std::nullopt;
  for (const Column& column : listing.columns) {
    const bool before = column.blankBefore && cell(column.first - 1) != ' ';
    const bool after = column.last < 80 && cell(column.last + 1) != ' ';
    if (before || after) {
      return std::string("a figure running past its column in the ") + listing.name;
    }
    if (column.rightAligned && cell(column.last) == ' ') {
      return std::string("a figure not ending where its column ends in the ") + listing.name;
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The row's fault, if any, with the player's entries and the names blanked out.
std::optional<std::string> checkedRow(std::string text, const std::vector<std::string>& names,
                                      bool framed) {
  // What a player typed after a question's "? " is his, up to the window's edge.
  for (std::size_t at = text.find("? "); at != std::string::npos; at = text.find("? ", at)) {
    for (at += 2; at < text.size() && !isBoxCharacter(static_cast<std::uint8_t>(text[at])); ++at) {
      text[at] = ' ';
    }
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // Only where it stands as a word of its own ("Ann, do you", "Ann."): a name "5" is not the 5
    // of "5,447".
    const auto blank = [&text](std::size_t at) {
      return at >= text.size() || text[at] == ' ' ||
             isBoxCharacter(static_cast<std::uint8_t>(text[at]));
    };
    const auto apart = [&text, &blank](std::size_t at) {
      if (blank(at)) return true;
      const char c = text[at];
      return (c == ',' || c == '.' || c == ':' || c == '\'' || c == '!') && blank(at + 1);
    };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      if ((at == 0 || apart(at - 1)) && apart(at + name.size())) {
        text.replace(at, name.size(), std::string(name.size(), ' '));
      }
    }
  }
  return rowFault(text, framed);
}

}  // namespace

std::vector<std::string> figureFaults(const ScreenGrid& grid,
                                      const std::vector<std::string>& names) {
  FigureWatch watch;
  return watch.faults(grid, names);
}

std::vector<std::string> FigureWatch::faults(const ScreenGrid& grid,
                                             const std::vector<std::string>& names) {
  std::vector<std::string> found;
  if (grid.columns() != 80 || grid.rows() != 43) return found;
  if (names != names_) {
    names_ = names;
    rows_.clear();
  }
  // A row reads differently on a listing's page or a chart's: a new page type checks every row
  // again.
  const Listing* listing = listingShown(grid);
  const bool framed = !isChartPage(grid) && !showsRoadChart(grid);
  if (listing != listing_ || framed != framed_) {
    listing_ = listing;
    framed_ = framed;
    rows_.clear();
  }
  rows_.resize(43);
  std::string text(80, ' ');
  for (int row = 1; row <= 43; ++row) {
    for (int column = 1; column <= 80; ++column) {
      text[static_cast<std::size_t>(column - 1)] =
          static_cast<char>(grid.at(row, column).character);
    }
    std::string& last = rows_[static_cast<std::size_t>(row - 1)];
    if (text == last) continue;
    last = text;
    std::optional<std::string> fault = checkedRow(text, names, framed);
    if (!fault && listing != nullptr) fault = listingRowFault(*listing, row, text);
    if (fault) {
      found.push_back(*fault + " on row " + std::to_string(row) + ": '" + text + "'");
      last.clear();  // a row at fault is reported on every screen it stands on
    }
  }
  return found;
}

bool isChartPage(const ScreenGrid& grid) {
  if (grid.columns() != 80 || grid.rows() != 43) return false;
  return grid.at(1, 1).character == static_cast<std::uint8_t>(kBoxTopLeft) &&
         grid.at(1, 45).character == static_cast<std::uint8_t>(kBoxHorizontal) &&
         grid.at(1, 80).character == static_cast<std::uint8_t>(kBoxTopRight);
}

}  // namespace bourse::test
