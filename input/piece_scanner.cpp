#include "input/piece_scanner.h"

#include <array>
#include <cstdint>

#include "input/keyword_map.h"

namespace pfx {

namespace {

// What a byte means to the scanner: flags, most bytes having none.
enum ByteFlags : std::uint8_t {
  kLetter = 1,      // a letter of some keyword
  kLastLetter = 2,  // the last letter of some keyword: check for a match
  kLineFeed = 4,    // ends the piece, stored with it
  kReturn = 8,      // dropped: neither stored nor counted, breaks no run
  kCut = 16,        // ";", "#" or NUL: the content ends before it
  kSpecial = kLineFeed | kReturn | kCut,
};

struct Pattern {
  std::uint64_t bytes;  // the keyword's bytes, the last one lowest
  std::uint64_t mask;
  int length;
};

struct Tables {
  std::array<std::uint8_t, 256> flags;
  std::array<Pattern, kKeywordCount> patterns;
  std::size_t pattern_count;
  int shortest;
};

// Built from the keyword map, so that the scanner and the matcher can
// never disagree about what a keyword is.
Tables MakeTables() {
  Tables tables{};
  tables.flags.fill(0);
  tables.flags['\n'] = kLineFeed;
  tables.flags['\r'] = kReturn;
  tables.flags[';'] = kCut;
  tables.flags['#'] = kCut;
  tables.flags[0] = kCut;
  tables.shortest = 64;
  for (const KeywordEntry& entry : KeywordMap) {
    const std::string_view keyword = entry.keyword;
    Pattern pattern{0, 0, static_cast<int>(keyword.size())};
    for (const char c : keyword) {
      pattern.bytes = (pattern.bytes << 8) | static_cast<unsigned char>(c);
      pattern.mask = (pattern.mask << 8) | 0xFF;
      tables.flags[static_cast<unsigned char>(c)] |= kLetter;
    }
    tables.flags[static_cast<unsigned char>(keyword.back())] |= kLastLetter;
    bool known = false;
    for (std::size_t i = 0; i < tables.pattern_count; ++i) {
      known = known || tables.patterns[i].bytes == pattern.bytes;
    }
    if (!known) {
      tables.patterns[tables.pattern_count++] = pattern;
      tables.shortest =
          pattern.length < tables.shortest ? pattern.length : tables.shortest;
    }
  }
  return tables;
}

bool HoldsKeyword(const Tables& tables, std::uint64_t recent, int run) {
  for (std::size_t i = 0; i < tables.pattern_count; ++i) {
    const Pattern& pattern = tables.patterns[i];
    if (run >= pattern.length && (recent & pattern.mask) == pattern.bytes) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ScanPieces(InputFile& input, void (*match)(std::string_view content)) {
  static const Tables tables = MakeTables();
  // The piece being read. Its bytes are kept, so that it may run across
  // refills of the input block; the rest lives in locals, which the
  // stores into `text` cannot touch, so that they stay in registers.
  char text[kPieceLength + 1];
  std::size_t stored = 0;
  std::size_t content = 0;   // bytes before the first cut
  bool cut = false;          // the piece holds a cut
  bool keyword = false;      // its content holds a keyword
  std::uint64_t recent = 0;  // the last keyword letters of the content
  int run = 0;               // how many letters in a row `recent` holds
  const auto end_piece = [&] {
    ++LineCount;
    if (keyword) {
      match({text, cut ? content : stored});
    }
    stored = 0;
    cut = false;
    keyword = false;
    run = 0;
  };
  for (;;) {
    if (input.position == input.length && !RefillInput(input)) {
      input.atEnd = true;
      break;
    }
    const auto* p =
        reinterpret_cast<const unsigned char*>(input.data) + input.position;
    const auto* const end =
        reinterpret_cast<const unsigned char*>(input.data) + input.length;
    for (; p < end; ++p) {
      const unsigned char c = *p;
      const std::uint8_t flags = tables.flags[c];
      if ((flags & kSpecial) != 0) {
        if ((flags & kReturn) != 0) {
          continue;
        }
        if ((flags & kLineFeed) != 0) {
          text[stored++] = '\n';
          end_piece();
          continue;
        }
        if (!cut) {
          cut = true;
          content = stored;
        }
      }
      text[stored++] = static_cast<char>(c);
      // Kept without branches: most bytes are no keyword letters, and in
      // some inputs most are.
      const bool letter = (flags & kLetter) != 0;
      run = letter ? run + 1 : 0;
      recent = letter ? (recent << 8) | c : recent;
      if ((flags & kLastLetter) != 0 && run >= tables.shortest && !cut &&
          !keyword) {
        keyword = HoldsKeyword(tables, recent, run);
      }
      if (stored == kPieceLength) {
        end_piece();
      }
    }
    input.position = input.length;
  }
  // The last piece: whatever was read after the last line end, or, when
  // the data ended with one, the empty read that finds the end.
  end_piece();
}

}  // namespace pfx
