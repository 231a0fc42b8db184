#include "input/keyword_map.h"

namespace pfx {

std::array<KeywordEntry, kKeywordCount> KeywordMap = {{
    {"THISCOD", "SystemAreaCode:", {}, 1},
    {"BADCOD", "NeverAreaCodes:", {}, 600},
    {"APPCOD", "GoodAreaCodes:", {}, 600},
    {"BADPFX", "NeverPrefixes:", {}, 600},
    {"PREFIX", "TollPrefixes:", {}, 600},
    {"PREFIX", "LocalPrefixes:", {}, 600},
    {"BADNUM", "NeverNumbers:", {}, 600},
    {"PFXTYP", "PrefixType:", {}, 1},
}};

long long LineCount = 0;

void ReserveKeywordMap() {
  for (KeywordEntry& entry : KeywordMap) {
    entry.values.reserve(static_cast<std::size_t>(entry.capacity));
  }
}

void ResetKeywordMap() {
  for (KeywordEntry& entry : KeywordMap) {
    entry.values.clear();
  }
  LineCount = 0;
}

}  // namespace pfx
