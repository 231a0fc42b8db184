// The values a keyword-map row holds, as strings that tests can compare:
// each as written out, without its line end.
#pragma once

#include <string>
#include <vector>

#include "input/keyword_map.h"

namespace pfx_test {

inline std::vector<std::string> StoredValues(const pfx::KeywordEntry& entry) {
  std::vector<std::string> values;
  const std::string lines(entry.lines, entry.size);
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find("\r\n", start);
    if (end == std::string::npos) {
      values.push_back("(no line end) " + lines.substr(start));
      break;
    }
    values.push_back(lines.substr(start, end - start));
    start = end + 2;
  }
  if (values.size() != static_cast<std::size_t>(entry.count)) {
    values.push_back("(count " + std::to_string(entry.count) + ")");
  }
  return values;
}

}  // namespace pfx_test
