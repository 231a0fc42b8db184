#include "input/keyword_map.h"

#include <cstring>

namespace pfx {

namespace {

// The slots of all eight lists: 5 x 600 + 2 values.
std::array<Value, 1> g_thiscod;
std::array<Value, 600> g_badcod;
std::array<Value, 600> g_appcod;
std::array<Value, 600> g_badpfx;
std::array<Value, 600> g_toll_prefixes;
std::array<Value, 600> g_local_prefixes;
std::array<Value, 600> g_badnum;
std::array<Value, 1> g_pfxtyp;

}  // namespace

std::string_view ValueText(const Value& value) {
  return {value.text.data(), std::strlen(value.text.data())};
}

std::array<KeywordEntry, kKeywordCount> KeywordMap = {{
    {kKeywords[0], "SystemAreaCode:", g_thiscod, 0, 1},
    {kKeywords[1], "NeverAreaCodes:", g_badcod, 0, 600},
    {kKeywords[2], "GoodAreaCodes:", g_appcod, 0, 600},
    {kKeywords[3], "NeverPrefixes:", g_badpfx, 0, 600},
    {kKeywords[4], "TollPrefixes:", g_toll_prefixes, 0, 600},
    {kKeywords[5], "LocalPrefixes:", g_local_prefixes, 0, 600},
    {kKeywords[6], "NeverNumbers:", g_badnum, 0, 600},
    {kKeywords[7], "PrefixType:", g_pfxtyp, 0, 1},
}};

long long LineCount = 0;

void ResetKeywordMap() {
  for (KeywordEntry& entry : KeywordMap) {
    entry.count = 0;
  }
  LineCount = 0;
}

}  // namespace pfx
