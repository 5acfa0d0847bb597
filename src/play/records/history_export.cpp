#include "play/records/history_export.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace bourse::play::records {

namespace {

// Plain decimal notation, never an exponent ("1000000", not "1e+06"), in the fewest digits that
// read back to the same value.  The widest finite double takes 309 digits before the point, the
// smallest 324 after it.
template <typename T>
std::string number(T x) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  if (result.ec != std::errc()) return "";
  return std::string(buffer, result.ptr);
}

void addRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out += ',';
    out += fields[i];
  }
  out += "\r\n";
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string historyCsv(const GameState& state) {
  std::string out;
  const int players = std::clamp<int>(state.playerCount, 0, kMaxPlayers);
  std::vector<std::string> header = {"year", "interest rate", "market level"};
  for (int s = 1; s <= kStockCount; ++s) {
    header.push_back(csvField(state.stockName[s] + " price"));
    header.push_back(csvField(state.stockName[s] + " dividend"));
  }
  for (int p = 1; p <= players; ++p) {
    header.push_back(csvField(state.playerName[p] + " net assets"));
  }
  addRow(out, header);
  const int lastYear = std::clamp<int>(state.year, 0, kLastYear);
  for (int year = 1; year <= lastYear; ++year) {
    std::vector<std::string> row = {std::to_string(year), std::to_string(state.interestRate[year]),
                                    number(state.marketLevel[year])};
    const bool dividends =
        state.dividendHistoryFirstYear >= 1 && year >= state.dividendHistoryFirstYear;
    for (int s = 1; s <= kStockCount; ++s) {
      row.push_back(number(state.priceHistory(s, year)));
      row.push_back(dividends ? number(state.dividendHistory(year, s)) : "");
    }
    const bool road = state.netAssetHistoryFirstYear >= 1 && year >= state.netAssetHistoryFirstYear;
    for (int p = 1; p <= players; ++p) {
      row.push_back(road ? number(state.netAssetHistory(year, p)) : "");
    }
    addRow(out, row);
  }
  return out;
}

std::string writeNewFile(save::Files& files, const std::string& path, const std::string& text,
                         bool overwrite) {
  const std::string taken = path + " exists (--force replaces it)";
  if (!overwrite && files.exists(path)) return taken;
  // The text goes first to a new file beside it, under a name nobody uses: a file of that name
  // that is there already is someone's, and stays.
  std::string fresh;
  int handle = -1;
  save::FileError error = EEXIST;
  for (int n = 1; n <= 100 && error == EEXIST; ++n) {
    fresh = path + ".new";
    if (n > 1) fresh.append("-").append(std::to_string(n));
    error = files.create(fresh, handle);
  }
  if (error != 0) return path + ": " + std::strerror(error);
  error = files.write(handle, text);
  if (error == 0) error = files.sync(handle);
  const save::FileError closed = files.close(handle);
  if (error == 0) error = closed;
  if (error == 0) {
    // Without --force the name must be free at the very moment it is given: a second name
    // never replaces a file, however late that file came.
    error = overwrite ? files.rename(fresh, path) : files.link(fresh, path);
    // A file system without second names (some removable disks): the name is looked at once
    // more just before the rename.
    if (!overwrite && (error == EPERM || error == EOPNOTSUPP)) {
      error = files.exists(path) ? EEXIST : files.rename(fresh, path);
    }
  }
  if (!overwrite || error != 0) files.remove(fresh);
  if (error == EEXIST) return taken;
  if (error != 0) return path + ": " + std::strerror(error);
  files.syncFolder(folderOf(path));
  return "";
}

}  // namespace bourse::play::records
