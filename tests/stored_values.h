// The values a keyword-map row holds, as strings that tests can compare.
#pragma once

#include <string>
#include <vector>

#include "input/keyword_map.h"

namespace pfx_test {

inline std::vector<std::string> StoredValues(const pfx::KeywordEntry& entry) {
  std::vector<std::string> values;
  for (int i = 0; i < entry.count; ++i) {
    values.emplace_back(entry.values[i].text);
  }
  return values;
}

}  // namespace pfx_test
