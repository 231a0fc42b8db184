/*
 * Defines the storage and fixed rows that bind each keyword to its list, and the reset that
 * empties those lists between runs.
 */
#include "input/keyword_map.h"

namespace pfx {

namespace {

// The bytes of the lists: the two prefix rows share theirs.
char g_thiscod[1 * kLongestValueLine];
char g_badcod[600 * kLongestValueLine];
char g_appcod[600 * kLongestValueLine];
char g_badpfx[600 * kLongestValueLine];
char g_prefixes[600 * kLongestValueLine];
char g_badnum[600 * kLongestValueLine];
char g_pfxtyp[1 * kLongestValueLine];

}  // namespace

// The order matters: the AVX2 masks pair these by position with kNeedleBits, D and M on one bit, X
// and P on another.
const char kLastLetters[4] = {'D', 'X', 'M', 'P'};

const char* const kKeywords[kKeywordCount] = {"THISCOD", "BADCOD", "APPCOD",
                                              "BADPFX",  "PREFIX", "PREFIX",
                                              "BADNUM",  "PFXTYP"};

// Each capacity repeats the factor its array was sized by: 600 lines of 10 bytes fill 6000, so
// change both together.
KeywordEntry KeywordMap[kKeywordCount] = {
    {kKeywords[0], "SystemAreaCode:", g_thiscod, 0, 0, 1, false},
    {kKeywords[1], "NeverAreaCodes:", g_badcod, 0, 0, 600, false},
    {kKeywords[2], "GoodAreaCodes:", g_appcod, 0, 0, 600, false},
    {kKeywords[3], "NeverPrefixes:", g_badpfx, 0, 0, 600, false},
    {kKeywords[4], "TollPrefixes:", g_prefixes, 0, 0, 600, false},
    {kKeywords[5], "LocalPrefixes:", g_prefixes, 0, 0, 600, true},
    {kKeywords[6], "NeverNumbers:", g_badnum, 0, 0, 600, false},
    {kKeywords[7], "PrefixType:", g_pfxtyp, 0, 0, 1, false},
};

long long LineCount = 0;

void ResetKeywordMap() {
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    // Old bytes stay in the arrays; both PREFIX rows need clearing, as each keeps its own count
    // and size.
    KeywordMap[row].count = 0;
    KeywordMap[row].size = 0;
  }
  LineCount = 0;
}

}  // namespace pfx
