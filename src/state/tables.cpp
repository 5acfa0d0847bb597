/*
 * Turns a failed index check into a std::out_of_range whose text gives the index and its bounds.
 */
#include "state/tables.hpp"

namespace bourse {

void indexOutOfRange(const char* what, long index, long first, long last) {
  throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " outside " +
                          std::to_string(first) + " to " + std::to_string(last));
}

}  // namespace bourse
