// The house rules of the program's layout, read from its sources: the room order of the
// includes (play, the actions, screen, the game's context, state, console: each room includes
// only the rooms below it, and the actions each other only where a rule crosses), the one writer
// of the books and of the valuation's figures, and drawing that takes the game read-only.
//
// The reading is textual: comments are dropped, string contents blanked, and each rule looks at
// the tokens around a name.  It cannot see through a macro, a const_cast, a function returning a
// reference or a copy of the whole state, so those stay the review's; what a change would
// normally write (an include, an assignment, a compound assignment, ++ or --, a non-const
// reference or pointer to a field, a field handed whole or to a mutating call) it catches.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bourse::test::rules {

// A file of the program, its path relative to src/ with '/' between folders.
struct SourceFile {
  std::string path;
  std::string text;
};
using SourceTree = std::vector<SourceFile>;

// Every .cpp, .hpp and .h under the folder, in path order.
inline SourceTree readSourceTree(const std::filesystem::path& root) {
  SourceTree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".hpp" && extension != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tree.push_back({entry.path().lexically_relative(root).generic_string(), std::move(text)});
  }
  std::sort(tree.begin(), tree.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return tree;
}

// The text without its comments, every line kept in its place (a comment becomes blanks) and
// backslash-continued lines joined; with blankStrings the contents of string and character
// literals become blanks too.
inline std::string codeOf(std::string_view text, bool blankStrings) {
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;  // the line goes on: the newline moves to the end of the joined line
      continue;
    }
    joined += text[i];
  }
  std::string out;
  out.reserve(joined.size());
  std::size_t i = 0;
  const auto keep = [&](char c, bool blank) { out += (blank && c != '\n') ? ' ' : c; };
  while (i < joined.size()) {
    const char c = joined[i];
    const char next = i + 1 < joined.size() ? joined[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < joined.size() && joined[i] != '\n') keep(joined[i++], true);
    } else if (c == '/' && next == '*') {
      keep(joined[i++], true);
      keep(joined[i++], true);
      while (i < joined.size() &&
             !(joined[i] == '*' && i + 1 < joined.size() && joined[i + 1] == '/')) {
        keep(joined[i++], true);
      }
      if (i < joined.size()) {
        keep(joined[i++], true);
        keep(joined[i++], true);
      }
    } else if (c == 'R' && next == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(joined[i - 1])) ||
                            joined[i - 1] == '_'))) {
      // A raw string: R"delimiter( ... )delimiter"
      const std::size_t open = joined.find('(', i + 2);
      if (open == std::string::npos) {
        keep(joined[i++], false);
        continue;
      }
      std::string close = joined.substr(i + 2, open - i - 2);
      close.insert(close.begin(), ')');
      close.push_back('"');
      std::size_t end = joined.find(close, open);
      end = end == std::string::npos ? joined.size() : end + close.size();
      keep(joined[i++], false);
      keep(joined[i++], false);
      while (i < end - 1) keep(joined[i++], blankStrings);
      if (i < end) keep(joined[i++], false);
    } else if (c == '"' || c == '\'') {
      // A digit separator (1'000) is no character literal.
      if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(joined[i - 1]))) {
        keep(joined[i++], false);
        continue;
      }
      keep(joined[i++], false);
      while (i < joined.size() && joined[i] != c && joined[i] != '\n') {
        if (joined[i] == '\\' && i + 1 < joined.size()) keep(joined[i++], blankStrings);
        keep(joined[i++], blankStrings);
      }
      if (i < joined.size() && joined[i] == c) keep(joined[i++], false);
    } else {
      keep(joined[i++], false);
    }
  }
  return out;
}

inline int lineAt(const std::string& text, std::size_t offset) {
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// --- The room order --------------------------------------------------------------------------

// Each room's place: a room includes its own files and those of rooms on lower levels.  The five
// actions share one level, so none includes another except by a crossing below.  `game` is
// src/game.hpp (the context every action takes), `program` is src/main.cpp.
inline const std::map<std::string, int>& roomLevels() {
  static const std::map<std::string, int> levels = {
      {"console", 0}, {"state", 1},    {"game", 2},    {"screen", 3}, {"setup", 4},  {"trading", 4},
      {"analyst", 4}, {"computer", 4}, {"yearend", 4}, {"play", 5},   {"program", 6}};
  return levels;
}

// The room of a path under src/: its first folder; "game" and "program" for the two files at the
// top; empty for anything else.
inline std::string roomOf(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash != std::string_view::npos) return std::string(path.substr(0, slash));
  if (path == "game.hpp") return "game";
  if (path == "main.cpp") return "program";
  return "";
}

inline bool mayInclude(const std::string& from, const std::string& to) {
  if (from == to) return true;
  const auto& levels = roomLevels();
  const auto a = levels.find(from);
  const auto b = levels.find(to);
  return a != levels.end() && b != levels.end() && a->second > b->second;
}

// Where one action uses another: the file, the header it includes, and the only names of the
// other room it may use there.
struct Crossing {
  std::string file;
  std::string header;
  std::string room;
  std::set<std::string> names;
};

inline const std::vector<Crossing>& crossings() {
  static const std::vector<Crossing> list = {
      // The settlement sends a player in debt to the forced sale, and lets the computer close
      // its positions first.
      {"yearend/settlement.cpp", "trading/trading.hpp", "trading", {"closePosition"}},
      {"yearend/settlement.cpp", "computer/computer.hpp", "computer", {"computerClosePositions"}},
      // The year end lets the computer close its positions before the accounts are settled.
      {"yearend/driver.cpp", "computer/computer.hpp", "computer", {"computerClosePositions"}},
      // The analyst asks who is visiting with the trading room's player question.
      {"analyst/analyst_office.cpp",
       "trading/trading.hpp",
       "trading",
       {"askPlayer", "PlayerAsked"}},
      // A new game makes up and values the funds by the year end's own rules.
      {"setup/setup.cpp", "yearend/yearend.hpp", "yearend", {"composeFunds", "valueFunds"}},
  };
  return list;
}

inline const Crossing* crossingFor(const std::string& file, const std::string& room) {
  for (const Crossing& c : crossings()) {
    if (c.file == file && c.room == room) return &c;
  }
  return nullptr;
}

// The room each of the program's namespaces belongs to.
inline const std::map<std::string, std::string>& namespaceRooms() {
  static const std::map<std::string, std::string> rooms = {
      {"analyst", "analyst"}, {"computer", "computer"}, {"play", "play"},
      {"save", "play"},       {"setup", "setup"},       {"trading", "trading"},
      {"yearend", "yearend"}, {"screen", "screen"},     {"ledger", "state"},
      {"keys", "console"},    {"curses", "console"}};
  return rooms;
}

inline std::string describeRoom(const std::string& room) {
  return room.empty() ? std::string("no room") : room;
}

// Every include and namespace use against the room order, one message each.
inline std::vector<std::string> roomOrderFaults(const SourceTree& tree) {
  std::vector<std::string> faults;
  std::set<std::string> paths;
  for (const SourceFile& f : tree) paths.insert(f.path);
  const auto fault = [&](const SourceFile& f, int line, const std::string& what) {
    faults.push_back(f.path + ":" + std::to_string(line) + ": " + what);
  };
  static const std::regex includeLine(R"(^[ \t]*#[ \t]*include\b(.*)$)", std::regex::multiline);
  static const std::regex qualified(R"(\b([A-Za-z_]\w*)\s*::\s*(?=(~?[A-Za-z_]\w*)))");
  static const std::regex usingNamespace(R"(\busing\s+namespace\s+([\w:\s]+);)");
  static const std::regex namespaceAlias(R"(\bnamespace\s+\w+\s*=\s*([\w:\s]+);)");

  for (const SourceFile& f : tree) {
    const std::string from = roomOf(f.path);
    if (!roomLevels().count(from)) {
      fault(f, 1,
            "is in no room of the order; a new room takes its place in house_rules.hpp "
            "and README's Layout");
      continue;
    }
    const std::filesystem::path folder = std::filesystem::path(f.path).parent_path();

    // Includes, read with their quotes.
    const std::string code = codeOf(f.text, false);
    for (auto it = std::sregex_iterator(code.begin(), code.end(), includeLine);
         it != std::sregex_iterator(); ++it) {
      const int line = lineAt(code, static_cast<std::size_t>(it->position(0)));
      std::string rest = (*it)[1].str();
      rest.erase(0, rest.find_first_not_of(" \t"));
      const char open = rest.empty() ? '\0' : rest[0];
      const std::size_t close = open == '"'   ? rest.find('"', 1)
                                : open == '<' ? rest.find('>', 1)
                                              : std::string::npos;
      if (close == std::string::npos) {
        fault(f, line, "an include the check cannot read: " + rest);
        continue;
      }
      const std::string name = rest.substr(1, close - 1);
      // Where the compiler would find it: beside the file (quotes only), then under src/.
      std::string target;
      const std::string beside = (folder / name).lexically_normal().generic_string();
      const std::string fromTop = std::filesystem::path(name).lexically_normal().generic_string();
      if (open == '"' && paths.count(beside)) {
        target = beside;
      } else if (paths.count(fromTop)) {
        target = fromTop;
      } else if (open == '"' && beside.rfind("..", 0) == 0) {
        fault(f, line, "includes " + name + ", outside the program's sources");
        continue;
      } else if (roomLevels().count(roomOf(fromTop)) && roomOf(fromTop) != "program") {
        target = fromTop;  // a header of a room that is not there (yet): still checked
      } else if (open == '"') {
        fault(f, line,
              "includes \"" + name +
                  "\", which is none of the program's files (the "
                  "libraries' headers are included with <>)");
        continue;
      } else {
        continue;  // the libraries' and the system's headers
      }
      const std::string to = roomOf(target);
      if (std::filesystem::path(target).extension() == ".cpp") {
        fault(f, line, "includes the source file " + target);
        continue;
      }
      if (std::filesystem::path(target).filename() == "internal.hpp" && to != from) {
        fault(f, line, "includes " + target + ", which only room " + to + " shares");
        continue;
      }
      if (mayInclude(from, to)) continue;
      const Crossing* crossing = crossingFor(f.path, to);
      if (crossing != nullptr && crossing->header == target) continue;
      fault(f, line,
            "includes " + target + ": room " + describeRoom(from) +
                " includes only the rooms below it (" + describeRoom(to) +
                " is not, and no crossing names this file)");
    }

    // Names of other rooms used here, read without strings.
    const std::string plain = codeOf(f.text, true);
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), qualified);
         it != std::sregex_iterator(); ++it) {
      const auto room = namespaceRooms().find((*it)[1].str());
      if (room == namespaceRooms().end() || mayInclude(from, room->second)) continue;
      const std::string used = (*it)[2].str();
      // A nested namespace of the same room (play::save) is that room's.
      if (namespaceRooms().count(used) && namespaceRooms().at(used) == room->second) continue;
      const Crossing* crossing = crossingFor(f.path, room->second);
      if (crossing != nullptr && crossing->names.count(used)) continue;
      fault(f, lineAt(plain, static_cast<std::size_t>(it->position(0))),
            "uses " + room->first + "::" + used + " of room " + room->second + ", not below " +
                describeRoom(from) + " and named by no crossing");
    }
    for (const std::regex* form : {&usingNamespace, &namespaceAlias}) {
      for (auto it = std::sregex_iterator(plain.begin(), plain.end(), *form);
           it != std::sregex_iterator(); ++it) {
        std::stringstream parts((*it)[1].str());
        std::string part;
        while (std::getline(parts, part, ':')) {
          part.erase(std::remove_if(part.begin(), part.end(),
                                    [](unsigned char ch) { return std::isspace(ch); }),
                     part.end());
          const auto room = namespaceRooms().find(part);
          if (room == namespaceRooms().end() || mayInclude(from, room->second)) continue;
          fault(f, lineAt(plain, static_cast<std::size_t>(it->position(0))),
                "opens namespace " + part + " of room " + room->second + ", not below " +
                    describeRoom(from));
        }
      }
    }
  }
  return faults;
}

// --- The writers of the books and of the valuation's figures -------------------------------

inline const std::set<std::string>& bookFields() {
  static const std::set<std::string> fields = {"cash",       "shares",      "averagePrice",
                                               "marginDebt", "shortCredit", "positionShortCredit"};
  return fields;
}
inline const std::set<std::string>& figureFields() {
  static const std::set<std::string> fields = {"netAssetValue", "shortPower"};
  return fields;
}

// The files that may write a field: the books only the ledger, the valuation's figures the
// valuation and the ledger's bookings that move them at once.  The save file's field table
// (visitFields in save_format.cpp) hands every field whole to the loader.
inline bool mayWrite(const std::string& file, const std::string& field) {
  if (file == "state/ledger.cpp") return true;
  return file == "state/valuation.cpp" && figureFields().count(field) > 0;
}
inline constexpr const char* kFieldTableFile = "play/save/save_format.cpp";
inline constexpr const char* kFieldTable = "visitFields";

inline bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// From an opening bracket at i, the offset just past its partner (or the end).
inline std::size_t pastBalanced(const std::string& s, std::size_t i) {
  const char open = s[i];
  const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
  int depth = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == open) ++depth;
    if (s[i] == close && --depth == 0) return i + 1;
  }
  return s.size();
}

// From a closing bracket at i, the offset of its partner (or 0).
inline std::size_t openingOf(const std::string& s, std::size_t i) {
  const char close = s[i];
  const char open = close == ')' ? '(' : close == ']' ? '[' : '{';
  int depth = 0;
  for (;; --i) {
    if (s[i] == close) ++depth;
    if (s[i] == open && --depth == 0) return i;
    if (i == 0) return 0;
  }
}

inline std::size_t skipSpaceForward(const std::string& s, std::size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The text before offset i without trailing blanks.
inline std::string_view before(const std::string& s, std::size_t i) {
  while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) --i;
  return std::string_view(s).substr(0, i);
}

inline bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

inline bool endsWithWord(std::string_view s, std::string_view word) {
  return endsWith(s, word) &&
         (s.size() == word.size() || !isWordChar(s[s.size() - word.size() - 1]));
}

// The start of the member expression whose '.' or "->" is at offset dot: back over names,
// member access, scopes and bracketed groups.
inline std::size_t expressionStart(const std::string& s, std::size_t dot) {
  std::size_t i = dot;
  for (;;) {
    std::size_t j = i;
    while (j > 0 && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
    if (j == 0) return j;
    const char c = s[j - 1];
    if (isWordChar(c)) {
      while (j > 0 && isWordChar(s[j - 1])) --j;
      i = j;
    } else if (c == ')' || c == ']') {
      i = openingOf(s, j - 1);
    } else if (c == '.') {
      i = j - 1;
    } else if (c == '>' && j >= 2 && s[j - 2] == '-') {
      i = j - 2;
    } else if (c == ':' && j >= 2 && s[j - 2] == ':') {
      i = j - 2;
    } else {
      return i;
    }
  }
}

// Calls that change what they are given by reference.
inline const std::set<std::string>& mutatingCalls() {
  static const std::set<std::string> names = {
      "swap",   "exchange", "fill",   "fill_n",    "iota",    "generate",   "generate_n",
      "tie",    "copy",     "copy_n", "transform", "replace", "replace_if", "memset",
      "memcpy", "memmove",  "move",   "forward",   "reverse", "sort",       "shuffle"};
  return names;
}

// A parameter list split at its top-level commas (not those of a template's arguments).
inline std::vector<std::string> splitParameters(const std::string& list) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (const char c : list) {
    if (c == '<') ++depth;
    if (c == '>' && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// The names of the program's functions with a parameter a field could be written through: a
// non-const reference or pointer to a double, a float, an auto or a table.
inline std::set<std::string> functionsTakingFieldsByReference(const SourceTree& tree) {
  std::set<std::string> names;
  static const std::regex signature(
      R"(\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(const\s*)?(\{|;|->|noexcept|override))");
  static const std::regex lambda(R"(\b([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\))");
  static const std::regex byReference(
      R"(\b(double|float|auto|Table|Matrix|PlayerTable|HoldingTable|StockTable)\b[\w:<>,\s]*(&|\*))");
  static const std::regex isConst(R"(\bconst\b)");
  for (const SourceFile& f : tree) {
    const std::string plain = codeOf(f.text, true);
    for (const std::regex* form : {&signature, &lambda}) {
      for (auto it = std::sregex_iterator(plain.begin(), plain.end(), *form);
           it != std::sregex_iterator(); ++it) {
        for (const std::string& param : splitParameters((*it)[2].str())) {
          if (std::regex_search(param, byReference) && !std::regex_search(param, isConst)) {
            names.insert((*it)[1].str());
          }
        }
      }
    }
  }
  return names;
}

// The callee of the innermost call whose argument list holds offset i; empty when none.
inline std::string enclosingCall(const std::string& s, std::size_t i) {
  int depth = 0;
  while (i > 0) {
    --i;
    const char c = s[i];
    if (c == ')' || c == ']') {
      ++depth;
    } else if (c == '[') {
      if (depth == 0) return "";
      --depth;
    } else if (c == '(') {
      if (depth == 0) {
        std::size_t end = i;
        while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
        std::size_t start = end;
        while (start > 0 && isWordChar(s[start - 1])) --start;
        return s.substr(start, end - start);
      }
      --depth;
    } else if (c == ';' || c == '{' || c == '}') {
      return "";
    }
  }
  return "";
}

// How a field at this place is written, or empty when it is only read.
inline std::string writeAt(const std::string& s, std::size_t dot, std::size_t nameEnd,
                           const std::set<std::string>& byReference) {
  // What follows: the index, then the operator.
  std::size_t end = skipSpaceForward(s, nameEnd);
  const bool indexed = end < s.size() && (s[end] == '[' || s[end] == '(');
  while (end < s.size() && (s[end] == '[' || s[end] == '(')) {
    end = skipSpaceForward(s, pastBalanced(s, end));
  }
  const std::string_view after = std::string_view(s).substr(end);
  static const char* kAssignments[] = {
      "<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--"};
  for (const char* op : kAssignments) {
    if (after.substr(0, std::char_traits<char>::length(op)) == op)
      return std::string("`") + op + "`";
  }
  if (!after.empty() && after[0] == '=' && (after.size() < 2 || after[1] != '=')) {
    return "an assignment";
  }
  if (!indexed && (after.substr(0, 1) == "." || after.substr(0, 2) == "->")) {
    return "a call on the whole table";
  }

  // What comes before the whole expression.
  const std::size_t start = expressionStart(s, dot);
  const std::string_view ahead = before(s, start);
  if (endsWith(ahead, "++") || endsWith(ahead, "--")) return "`++` or `--`";
  if (endsWith(ahead, "&") && !endsWith(ahead, "&&")) {
    const std::string_view rest = before(s, ahead.size() - 1);
    const char c = rest.empty() ? '(' : rest.back();
    if (!isWordChar(c) && c != ')' && c != ']') return "its address";
    if (endsWithWord(rest, "return")) return "its address";
  }
  if (!ahead.empty() && ahead.back() == '=' &&
      !(ahead.size() >= 2 &&
        std::string_view("=!<>+-*/%&|^").find(ahead[ahead.size() - 2]) != std::string_view::npos)) {
    // A declaration: the text back to the statement's start, without the '='.
    std::size_t from = ahead.size() - 1;
    while (from > 0 && s[from - 1] != ';' && s[from - 1] != '{' && s[from - 1] != '}' &&
           s[from - 1] != '(') {
      --from;
    }
    const std::string declaration(s.substr(from, ahead.size() - 1 - from));
    static const std::regex reference(R"((&|&&)\s*(\w+|\[[^\]]*\])\s*$)");
    static const std::regex isConst(R"(\bconst\b)");
    if (std::regex_search(declaration, reference) && !std::regex_search(declaration, isConst)) {
      return "a reference that can write it";
    }
  }
  if (!ahead.empty() && ahead.back() == ':' && !endsWith(ahead, "::")) {
    // A range-for's variable: the text back to the loop's '('.
    std::size_t from = ahead.size() - 1;
    while (from > 0 && s[from - 1] != '(' && s[from - 1] != ';') --from;
    const std::string declaration(s.substr(from, ahead.size() - 1 - from));
    if (declaration.find('&') != std::string::npos &&
        !std::regex_search(declaration, std::regex(R"(\bconst\b)"))) {
      return "a loop reference that can write it";
    }
  }
  const std::string callee = enclosingCall(s, start);
  static const std::set<std::string> kNoCalls = {"if",       "while",        "for",      "switch",
                                                 "return",   "sizeof",       "decltype", "alignof",
                                                 "noexcept", "static_assert"};
  if (kNoCalls.count(callee)) return "";
  if (!callee.empty() && (mutatingCalls().count(callee) || byReference.count(callee))) {
    return "a call to " + callee + ", which can write it";
  }
  if (!indexed && !callee.empty()) {
    const std::string_view next = std::string_view(s).substr(end, 1);
    if (next == "," || next == ")") return "the whole table handed to " + callee;
  }
  return "";
}

// The offsets of a function's body in the text: from its '{' to past its '}'; none when absent.
inline std::pair<std::size_t, std::size_t> bodyOf(const std::string& s, const std::string& name) {
  const std::regex head("\\b" + name + R"(\s*\()");
  std::smatch m;
  std::string::const_iterator from = s.begin();
  while (std::regex_search(from, s.end(), m, head)) {
    const std::size_t open =
        static_cast<std::size_t>(m.position(0) + (from - s.begin()) + m.length(0) - 1);
    const std::size_t params = pastBalanced(s, open);
    const std::size_t brace = skipSpaceForward(s, params);
    if (brace < s.size() && s[brace] == '{') return {brace, pastBalanced(s, brace)};
    from = s.begin() + static_cast<long>(params);
  }
  return {0, 0};
}

// The names GameState goes by: itself and every alias of it in the program.
inline std::set<std::string> stateTypeNames(const SourceTree& tree) {
  std::set<std::string> names = {"GameState", "Game"};
  static const std::regex alias(
      R"(\busing\s+(\w+)\s*=\s*(?:const\s+)?(?:\w+::)*(GameState|Game)\b|\btypedef\s+(?:const\s+)?(?:\w+::)*(GameState|Game)\s+(\w+))");
  for (const SourceFile& f : tree) {
    const std::string plain = codeOf(f.text, true);
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), alias);
         it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1].matched ? (*it)[1].str() : (*it)[4].str());
    }
  }
  return names;
}

// True when every declaration of the name in the file gives it a type other than the game's
// state (another record with a field of the same name, such as a valuation's result); false when
// one of them is the state, an auto, or there is none to read.
inline bool declaredAsOtherRecord(const std::string& s, const std::string& name,
                                  const std::set<std::string>& stateTypes) {
  if (name.empty()) return false;
  const std::regex declaration(R"(([A-Za-z_][\w:]*)\s*(?:<[^<>;]*>)?\s*(?:const\s*)?[&*]*\s*\b)" +
                               name + R"(\s*(?=[;=,)({\[:]))");
  static const std::set<std::string> notTypes = {
      "return", "const", "else", "case", "delete", "new", "throw", "co_return", "goto", "typename"};
  bool found = false;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    std::string type = (*it)[1].str();
    const std::size_t scope = type.rfind("::");
    if (scope != std::string::npos) type = type.substr(scope + 2);
    if (notTypes.count(type)) continue;
    if (type == "auto" || stateTypes.count(type)) return false;
    found = true;
  }
  return found;
}

// The first name of the expression starting at offset start (past a `this->`).
inline std::string rootName(const std::string& s, std::size_t start, std::size_t dot) {
  std::size_t i = start;
  for (;;) {
    while (i < dot && !isWordChar(s[i])) ++i;
    std::size_t end = i;
    while (end < dot && isWordChar(s[end])) ++end;
    const std::string word = s.substr(i, end - i);
    if (word != "this") return word;
    i = end;
  }
}

// Every write of the books or of the valuation's figures outside their writers, one message each.
inline std::vector<std::string> bookWriteFaults(const SourceTree& tree) {
  std::vector<std::string> faults;
  const std::set<std::string> byReference = functionsTakingFieldsByReference(tree);
  const std::set<std::string> stateTypes = stateTypeNames(tree);
  static const std::regex field(
      R"((\.|->)\s*(cash|shares|averagePrice|marginDebt|shortCredit|positionShortCredit|netAssetValue|shortPower)\b)");
  static const std::regex pointerToMember(
      R"(&\s*(\w+::)*GameState\s*::\s*(cash|shares|averagePrice|marginDebt|shortCredit|positionShortCredit|netAssetValue|shortPower)\b)");
  for (const SourceFile& f : tree) {
    const std::string plain = codeOf(f.text, true);
    const auto table = f.path == kFieldTableFile ? bodyOf(plain, kFieldTable)
                                                 : std::pair<std::size_t, std::size_t>{0, 0};
    std::map<std::string, bool> otherRecord;  // by the expression's first name
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), field);
         it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[2].str();
      if (mayWrite(f.path, name)) continue;
      const std::size_t dot = static_cast<std::size_t>(it->position(0));
      if (dot >= table.first && dot < table.second) continue;
      const std::string root = rootName(plain, expressionStart(plain, dot), dot);
      auto known = otherRecord.find(root);
      if (known == otherRecord.end()) {
        known = otherRecord.emplace(root, declaredAsOtherRecord(plain, root, stateTypes)).first;
      }
      if (known->second) continue;
      const std::string how =
          writeAt(plain, dot, dot + static_cast<std::size_t>(it->length(0)), byReference);
      if (how.empty()) continue;
      const bool book = bookFields().count(name) > 0;
      faults.push_back(f.path + ":" + std::to_string(lineAt(plain, dot)) + ": writes " + name +
                       " (" + how + "); " +
                       (book ? "only the ledger (state/ledger.cpp) writes the books"
                             : "only the valuation and the ledger write the valuation's figures"));
    }
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), pointerToMember);
         it != std::sregex_iterator(); ++it) {
      if (mayWrite(f.path, (*it)[2].str())) continue;
      faults.push_back(f.path + ":" +
                       std::to_string(lineAt(plain, static_cast<std::size_t>(it->position(0)))) +
                       ": takes a pointer to the field " + (*it)[2].str() +
                       ", which can write it outside its writers");
    }
  }
  return faults;
}

// --- Drawing ------------------------------------------------------------------------------

// Every place in screen/ that could change the game: a Game or GameState taken by non-const
// reference or pointer, or a const_cast.
inline std::vector<std::string> drawingFaults(const SourceTree& tree) {
  std::vector<std::string> faults;
  static const std::regex game(R"(\b(Game|GameState)\s*(&|\*))");
  static const std::regex cast(R"(\bconst_cast\b)");
  for (const SourceFile& f : tree) {
    if (roomOf(f.path) != "screen") continue;
    const std::string plain = codeOf(f.text, true);
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), game);
         it != std::sregex_iterator(); ++it) {
      const std::string_view ahead = before(plain, static_cast<std::size_t>(it->position(0)));
      if (endsWithWord(ahead, "const")) continue;
      faults.push_back(f.path + ":" +
                       std::to_string(lineAt(plain, static_cast<std::size_t>(it->position(0)))) +
                       ": takes " + (*it)[1].str() + (*it)[2].str() +
                       "; drawing takes the game read-only (const " + (*it)[1].str() + "&)");
    }
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), cast);
         it != std::sregex_iterator(); ++it) {
      faults.push_back(f.path + ":" +
                       std::to_string(lineAt(plain, static_cast<std::size_t>(it->position(0)))) +
                       ": a const_cast; drawing never changes the game");
    }
  }
  return faults;
}

}  // namespace bourse::test::rules
