/*
 * Binds each keyword to a static array of slots and a count of those in use, and holds the line
 * counter that runs alongside; both are global state, cleared together between runs.
 */
#include "input/keyword_map.h"

namespace pfx {

namespace {

// The slots of all eight lists: 5 x 600 + 2 values.
Value g_thiscod[1];
Value g_badcod[600];
Value g_appcod[600];
Value g_badpfx[600];
Value g_toll_prefixes[600];
Value g_local_prefixes[600];
Value g_badnum[600];
Value g_pfxtyp[1];

}  // namespace

// THISCOD, BADCOD and APPCOD end in D, BADPFX and PREFIX in X. Four letters just fill MaskLetters;
// a fifth would make MakeTables clear letters_masked.
const char kLastLetters[4] = {'D', 'X', 'M', 'P'};

const char* const kKeywords[kKeywordCount] = {"THISCOD", "BADCOD", "APPCOD",
                                              "BADPFX",  "PREFIX", "PREFIX",
                                              "BADNUM",  "PFXTYP"};

KeywordEntry KeywordMap[kKeywordCount] = {
    {kKeywords[0], "SystemAreaCode:", g_thiscod, 0, 1},
    {kKeywords[1], "NeverAreaCodes:", g_badcod, 0, 600},
    {kKeywords[2], "GoodAreaCodes:", g_appcod, 0, 600},
    {kKeywords[3], "NeverPrefixes:", g_badpfx, 0, 600},
    {kKeywords[4], "TollPrefixes:", g_toll_prefixes, 0, 600},
    {kKeywords[5], "LocalPrefixes:", g_local_prefixes, 0, 600},
    {kKeywords[6], "NeverNumbers:", g_badnum, 0, 600},
    {kKeywords[7], "PrefixType:", g_pfxtyp, 0, 1},
};

long long LineCount = 0;

// Only the counts go back to 0: old text stays in the slots, so read none at or past `count`.
void ResetKeywordMap() {
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    KeywordMap[row].count = 0;
  }
  LineCount = 0;
}

}  // namespace pfx
