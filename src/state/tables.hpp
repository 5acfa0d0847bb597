// Tables indexed the way the game counts: stocks 1 to 40, players 1 to 6, years 1 to 61.  Every
// index is checked; an index out of range is a fault in the game and stops it with a message
// (std::out_of_range) instead of reading a neighbour's figure.
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <stdexcept>
#include <string>

namespace bourse {

[[noreturn]] void indexOutOfRange(const char* what, long index, long first, long last);

// A real used as an index is rounded half to even first.
inline long indexFromReal(double x) {
  if (!std::isfinite(x) || x < -1e9 || x > 1e9) indexOutOfRange("real index", 0, 0, 0);
  return static_cast<long>(std::nearbyint(x));
}

template <typename T, int First, int Last>
class Table {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;
  T& operator[](long i) { return values_[slot(i)]; }
  const T& operator[](long i) const { return values_[slot(i)]; }
  // A real would be cut to a whole number here; it is rounded first (indexFromReal, toInt16).
  template <std::floating_point R>
  const T& operator[](R) const = delete;
  void fill(const T& value) { values_.fill(value); }

 private:
  static std::size_t slot(long i) {
    if (i < First || i > Last) indexOutOfRange("table", i, First, Last);
    return static_cast<std::size_t>(i - First);
  }
  std::array<T, Last - First + 1> values_{};
};

// Rows First..Last by columns FirstColumn..LastColumn, read as table(row, column).
template <typename T, int First, int Last, int FirstColumn, int LastColumn>
class Matrix {
 public:
  T& operator()(long row, long column) { return values_[slot(row, column)]; }
  const T& operator()(long row, long column) const { return values_[slot(row, column)]; }
  // Reals are rounded before they index (see Table).
  template <std::floating_point R, std::integral C>
  const T& operator()(R, C) const = delete;
  template <std::integral R, std::floating_point C>
  const T& operator()(R, C) const = delete;
  template <std::floating_point R, std::floating_point C>
  const T& operator()(R, C) const = delete;
  void fill(const T& value) { values_.fill(value); }

 private:
  static constexpr std::size_t kColumns = LastColumn - FirstColumn + 1;
  static std::size_t slot(long row, long column) {
    if (row < First || row > Last) indexOutOfRange("matrix row", row, First, Last);
    if (column < FirstColumn || column > LastColumn) {
      indexOutOfRange("matrix column", column, FirstColumn, LastColumn);
    }
    return static_cast<std::size_t>(row - First) * kColumns +
           static_cast<std::size_t>(column - FirstColumn);
  }
  std::array<T, (Last - First + 1) * (LastColumn - FirstColumn + 1)> values_{};
};

}  // namespace bourse
