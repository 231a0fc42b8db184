#include "input/piece_scanner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "input/byte_masks.h"
#include "input/keyword_map.h"

namespace pfx {

namespace {

// Every keyword is upper-case letters: a run of them is all the scanner
// follows, and it checks for a keyword only where one could end.
constexpr bool IsUpper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}

struct Tables {
  std::array<std::string_view, kKeywordCount> keywords;  // each once
  std::size_t keyword_count = 0;
  std::array<bool, 256> is_last_letter{};
  // The last letters for the byte masks to flag, and the flags that a
  // candidate must have: none when there are more than the masks can hold.
  MaskLetters mask_letters{};
  std::size_t mask_letter_count = 0;
  bool letters_masked = true;
  int shortest = 64;
  int longest = 0;
  int letters_checked = 0;  // letters of a run looked at: 6 at most
  // Each keyword as the last bytes of an 8-byte word, and the mask of
  // those bytes; `window` masks the bytes of the longest.
  std::array<ByteMask, kKeywordCount> tails{};
  std::array<ByteMask, kKeywordCount> tail_masks{};
  ByteMask window = 0;
  std::array<ByteMask, 9> last_bytes{};  // masks of a word's last 0 to 8 bytes
};

// `bytes` as the last bytes of an 8-byte word, the rest NUL. Of a longer
// text only its last eight bytes are taken: matching those is still a
// reason to look closer.
ByteMask WordTail(std::string_view bytes) {
  unsigned char word[sizeof(ByteMask)] = {};
  const std::size_t size =
      bytes.size() < sizeof word ? bytes.size() : sizeof word;
  std::memcpy(word + sizeof word - size, bytes.data() + bytes.size() - size,
              size);
  ByteMask tail;
  std::memcpy(&tail, word, sizeof tail);
  return tail;
}

constexpr std::string_view kAllSet("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);

// Built from the keyword map, so that the scanner and the matcher can
// never disagree about what a keyword is.
Tables MakeTables() {
  Tables tables;
  for (const KeywordEntry& entry : KeywordMap) {
    const std::string_view keyword = entry.keyword;
    bool known = false;
    for (std::size_t i = 0; i < tables.keyword_count; ++i) {
      known = known || tables.keywords[i] == keyword;
    }
    if (known) {
      continue;
    }
    tables.tails[tables.keyword_count] = WordTail(keyword);
    tables.tail_masks[tables.keyword_count] =
        WordTail(kAllSet.substr(0, keyword.size()));
    tables.keywords[tables.keyword_count++] = keyword;
    const int length = static_cast<int>(keyword.size());
    tables.shortest = length < tables.shortest ? length : tables.shortest;
    tables.longest = length > tables.longest ? length : tables.longest;
    const auto last = static_cast<unsigned char>(keyword.back());
    if (!tables.is_last_letter[last]) {
      tables.is_last_letter[last] = true;
      if (tables.mask_letter_count < std::size(tables.mask_letters.letters)) {
        tables.mask_letters.letters[tables.mask_letter_count++] = last;
      } else {
        tables.letters_masked = false;
      }
    }
  }
  tables.letters_checked = tables.shortest < 6 ? tables.shortest : 6;
  for (std::size_t i = tables.mask_letter_count;
       i < std::size(tables.mask_letters.letters); ++i) {
    tables.mask_letters.letters[i] = tables.mask_letters.letters[0];
  }
  for (std::size_t i = 0; i < tables.last_bytes.size(); ++i) {
    tables.last_bytes[i] = WordTail(kAllSet.substr(0, i));
  }
  tables.window =
      WordTail(kAllSet.substr(0, static_cast<std::size_t>(tables.longest)));
  return tables;
}

// True if the `length` bytes of `text`, whose last `run` bytes are upper
// case, end with a keyword.
bool EndsWithKeyword(const Tables& tables, const char* text, std::size_t length,
                     int run) {
  for (std::size_t i = 0; i < tables.keyword_count; ++i) {
    const std::string_view keyword = tables.keywords[i];
    if (run >= static_cast<int>(keyword.size()) &&
        std::memcmp(text + length - keyword.size(), keyword.data(),
                    keyword.size()) == 0) {
      return true;
    }
  }
  return false;
}

// Bit arithmetic on masks. Counting goes in 32-bit halves where the
// machine's words are that wide: a 386 has no wider multiplication, and the
// DOS program no library to call for one.
constexpr bool kWideWords = sizeof(std::size_t) >= 8;

template <typename Word>
int CountWordBits(Word bits) {
  constexpr auto kOnes = static_cast<Word>(~Word{0} / 255);
  bits -= (bits >> 1) & static_cast<Word>(kOnes * 0x55);
  bits = (bits & static_cast<Word>(kOnes * 0x33)) +
         ((bits >> 2) & static_cast<Word>(kOnes * 0x33));
  bits = (bits + (bits >> 4)) & static_cast<Word>(kOnes * 0x0F);
  return static_cast<int>(static_cast<Word>(bits * kOnes) >>
                          (8 * sizeof(Word) - 8));
}

int CountBits(ByteMask mask) {
  if constexpr (kWideWords) {
    return CountWordBits(mask);
  } else {
    return CountWordBits(static_cast<std::uint32_t>(mask)) +
           CountWordBits(static_cast<std::uint32_t>(mask >> 32));
  }
}

// The lowest and the highest set bit of a mask that has one.
int FirstBit(ByteMask mask) {
  if constexpr (kWideWords) {
    return std::countr_zero(mask);
  }
  const auto low = static_cast<std::uint32_t>(mask);
  return low != 0
             ? std::countr_zero(low)
             : 32 + std::countr_zero(static_cast<std::uint32_t>(mask >> 32));
}

int LastBit(ByteMask mask) {
  if constexpr (kWideWords) {
    return 63 - std::countl_zero(mask);
  }
  const auto high = static_cast<std::uint32_t>(mask >> 32);
  return high != 0 ? 63 - std::countl_zero(high)
                   : 31 - std::countl_zero(static_cast<std::uint32_t>(mask));
}

// The bits below bit `bit`, which may be 0 to 64.
ByteMask Below(int bit) {
  return bit >= 64 ? ~ByteMask{0} : (ByteMask{1} << bit) - 1;
}

// The position of kept byte number `n`, counted from 0 at the first, of
// bytes whose carriage returns are `returns`; there are more than `n`.
int NthKept(ByteMask returns, int n) {
  // Each return at or before the guess moves it on by one.
  int at = n;
  for (;;) {
    const int skipped = CountBits(returns & Below(at + 1));
    if (n + skipped == at) {
      return at;
    }
    at = n + skipped;
  }
}

// Where the reader is. A piece is read in one of two ways:
// - fast, 64 bytes at a time, while nothing in it can hold a keyword; its
//   bytes stay in the input from `piece_start` on, so that it can still be
//   read the exact way from there if a keyword turns up;
// - exact, byte by byte, keeping its content, once it may hold a keyword.
struct Scan {
  const Tables* tables;
  MaskFunction mask_bytes;
  void (*match)(std::string_view content);
  bool exact = false;
  // Both ways: the piece so far.
  std::size_t stored = 0;  // bytes of the piece, its line feed included
  bool cut = false;        // the content has ended at a cut
  // Fast: where the piece began, and the letters and carriage returns of
  // the 64 bytes before the next ones, which a run of letters may go on.
  const unsigned char* piece_start = nullptr;
  const unsigned char* lowest = nullptr;  // the first byte of the data
  ByteMask letters_before = 0;
  // Exact: the content and what is known of it.
  char text[kPieceLength + 1];
  std::size_t length = 0;  // content bytes in `text`
  bool keyword = false;    // the content holds a keyword
  int run = 0;             // upper-case letters that end the content
};

const Tables& KeywordTables() {
  static const Tables tables = MakeTables();
  return tables;
}

// Starts a piece, to be read fast from `start`.
void StartPiece(Scan& scan, const unsigned char* start) {
  scan.exact = false;
  scan.stored = 0;
  scan.cut = false;
  scan.piece_start = start;
  scan.letters_before = 0;
}

// Reads the current piece again from its start, the exact way.
const unsigned char* ReadExactly(Scan& scan) {
  scan.exact = true;
  scan.stored = 0;
  scan.cut = false;
  scan.length = 0;
  scan.keyword = false;
  scan.run = 0;
  return scan.piece_start;
}

void EndPiece(Scan& scan) {
  ++LineCount;
  if (scan.exact && scan.keyword) {
    scan.match({scan.text, scan.length});
  }
}

// One byte, the exact way. True when it ends the piece.
bool Step(Scan& scan, unsigned char c) {
  if (c == '\r') {
    return false;  // dropped, and no letter run is broken by it
  }
  ++scan.stored;
  if (c == '\n') {
    if (!scan.cut) {
      scan.text[scan.length++] = '\n';
    }
    return true;
  }
  if (!scan.cut) {
    if (c == ';' || c == '#' || c == 0) {
      scan.cut = true;
    } else {
      const Tables& tables = *scan.tables;
      scan.text[scan.length++] = static_cast<char>(c);
      scan.run = IsUpper(c) ? scan.run + 1 : 0;
      if (!scan.keyword && scan.run >= tables.shortest &&
          tables.is_last_letter[c]) {
        scan.keyword =
            EndsWithKeyword(tables, scan.text, scan.length, scan.run);
      }
    }
  }
  return scan.stored == kPieceLength;
}

// Reads the exact way up to `end` or the end of the piece, whichever comes
// first, and returns where it stopped. After the end of the piece the next
// one is read fast.
const unsigned char* StepExactly(Scan& scan, const unsigned char* p,
                                 const unsigned char* end) {
  while (p < end) {
    if (Step(scan, *p++)) {
      EndPiece(scan);
      StartPiece(scan, p);
      break;
    }
  }
  return p;
}

// True unless it is sure that no keyword ends at `last` in the piece that
// starts at `start`. `last` is an upper-case letter of the content; the
// bytes from `lowest` on may be read.
bool MayEndKeyword(const Tables& tables, const unsigned char* lowest,
                   const unsigned char* start, const unsigned char* last) {
  // The eight bytes that end at `last` as one word, those before the piece
  // as NUL, which no keyword holds. They are read in one piece wherever
  // all eight are at hand.
  ByteMask word;
  const auto before = static_cast<std::size_t>(last - start) + 1;
  if (last + 1 - sizeof word >= lowest) {
    std::memcpy(&word, last + 1 - sizeof word, sizeof word);
    if (before < sizeof word) {
      word &= tables.last_bytes[before];
    }
  } else {
    unsigned char bytes[sizeof word] = {};
    std::memcpy(bytes + sizeof word - before, start, before);
    std::memcpy(&word, bytes, sizeof word);
  }
  // A carriage return is dropped from the piece, so the letters around it
  // meet: only the exact way can tell what they spell.
  constexpr ByteMask kOnes = ~ByteMask{0} / 255;
  const ByteMask others = (word ^ kOnes * '\r') | ~tables.window;
  if (((others - kOnes) & ~others & kOnes * 0x80) != 0) {
    return true;
  }
  for (std::size_t i = 0; i < tables.keyword_count; ++i) {
    if ((word & tables.tail_masks[i]) == tables.tails[i]) {
      return true;
    }
  }
  return false;
}

// Reads the 64 bytes at `p` fast, and returns where reading goes on: at
// the end of them, or at the start of a piece among them, or before them,
// that holds a keyword and is to be read the exact way.
const unsigned char* ScanBlock(Scan& scan, const unsigned char* p) {
  const Tables& tables = *scan.tables;
  const ByteMasks masks = scan.mask_bytes(p, tables.mask_letters);
  const ByteMask returns = masks.carriage_return;
  // Pieces end at line feeds, and at the 80th byte kept of a piece that
  // has no line feed before it; carriage returns are neither stored nor
  // counted. Only the piece going on from earlier bytes can reach 80 bytes
  // here: a piece that starts among these bytes is shorter.
  ByteMask ends = masks.line_feed;
  const int first_feed = ends != 0 ? FirstBit(ends) : 64;
  if (scan.stored + static_cast<std::size_t>(first_feed) >= kPieceLength) {
    const ByteMask returns_before = returns & Below(first_feed);
    const int kept_before =
        first_feed - (returns_before != 0 ? CountBits(returns_before) : 0);
    if (scan.stored + static_cast<std::size_t>(kept_before) >= kPieceLength) {
      ends |= ByteMask{1} << NthKept(
                  returns, static_cast<int>(kPieceLength - scan.stored) - 1);
    }
  }
  // The comment bytes: from the first cut of a piece to the piece's end.
  // Adding the cuts to the complement of the fresh starts sends a carry
  // from each cut up to the next start, flipping every bit on the way.
  const ByteMask starts = ends << 1 | (scan.piece_start == p ? ByteMask{1} : 0);
  const ByteMask fresh = ~(starts & ~masks.cut);
  const ByteMask sum = fresh + masks.cut + (scan.cut ? 1 : 0);
  const ByteMask comment = ((sum ^ fresh) | masks.cut) & fresh;

  // A keyword can only end at one of its last letters, in content, after
  // as many letters as the shortest keyword has; carriage returns are
  // taken as letters, since a dropped one joins the letters around it.
  // Only the nearest six letters are checked, which leaves few.
  const ByteMask letters = masks.upper | returns;
  ByteMask candidates = masks.upper & ~comment &
                        (tables.letters_masked ? masks.letter : ~ByteMask{0});
  if (candidates != 0) {
    const ByteMask before = scan.letters_before;
    const auto letter_back = [letters, before](int k) {
      return letters << k | before >> (64 - k);
    };
    switch (tables.letters_checked) {
      case 6:
        candidates &= letter_back(5);
        [[fallthrough]];
      case 5:
        candidates &= letter_back(4);
        [[fallthrough]];
      case 4:
        candidates &= letter_back(3);
        [[fallthrough]];
      case 3:
        candidates &= letter_back(2);
        [[fallthrough]];
      case 2:
        candidates &= letter_back(1);
        break;
      default:
        break;
    }
  }
  scan.letters_before = letters;
  while (candidates != 0) {
    const int bit = FirstBit(candidates);
    candidates &= candidates - 1;
    if (!tables.letters_masked && !tables.is_last_letter[p[bit]]) {
      continue;
    }
    const ByteMask ends_before = ends & Below(bit);
    const unsigned char* const start =
        ends_before != 0 ? p + LastBit(ends_before) + 1 : scan.piece_start;
    if (MayEndKeyword(tables, scan.lowest, start, p + bit)) {
      LineCount += CountBits(ends_before);
      scan.piece_start = start;
      return ReadExactly(scan);
    }
  }

  if (ends == 0) {
    scan.stored += static_cast<std::size_t>(
        kMaskedBytes - (returns != 0 ? CountBits(returns) : 0));
    scan.cut = (comment >> 63) != 0;
    return p + kMaskedBytes;
  }
  LineCount += CountBits(ends);
  const int last_end = LastBit(ends);
  const ByteMask returns_after = returns & ~Below(last_end + 1);
  scan.piece_start = p + last_end + 1;
  scan.stored = static_cast<std::size_t>(
      63 - last_end - (returns_after != 0 ? CountBits(returns_after) : 0));
  scan.cut = last_end < 63 && (comment >> 63) != 0;
  return p + kMaskedBytes;
}

// Bytes of an unfinished piece kept in the input block across a refill, so
// that the piece can still be read again the exact way. Only a piece with
// hundreds of carriage returns is longer; it is read the exact way at once.
constexpr std::size_t kMostKept = 512;

}  // namespace

void ScanPieces(InputFile& input, void (*match)(std::string_view content)) {
  Scan scan;
  scan.tables = &KeywordTables();
  scan.mask_bytes = MaskFunctions().front();
  scan.match = match;
  const auto at = [&input](std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(input.data) + offset;
  };
  const std::size_t most_kept =
      input.block.size() / 2 < kMostKept ? input.block.size() / 2 : kMostKept;
  const unsigned char* p = at(input.position);
  const unsigned char* end = at(input.length);
  scan.lowest = at(0);
  StartPiece(scan, p);
  for (;;) {
    for (;;) {
      if (scan.exact) {
        p = StepExactly(scan, p, end);
        if (p == end) {
          break;
        }
      } else if (end - p >= kMaskedBytes) {
        p = ScanBlock(scan, p);
      } else if (static_cast<std::size_t>(end - scan.piece_start) > most_kept) {
        p = ReadExactly(scan);
      } else {
        break;
      }
    }
    // A piece read fast stays at hand from its start.
    const unsigned char* const keep_from = scan.exact ? end : scan.piece_start;
    const auto offset = static_cast<std::size_t>(p - keep_from);
    const bool more =
        RefillInputKeeping(input, static_cast<std::size_t>(end - keep_from));
    if (!scan.exact) {
      scan.piece_start = at(0);
    }
    scan.lowest = at(0);
    p = at(offset);
    end = at(input.length);
    if (!more) {
      break;
    }
  }
  // The data has ended: the rest is read the exact way, the unfinished
  // piece from its start.
  input.position = input.length;
  input.atEnd = true;
  while (p < end || !scan.exact) {
    if (!scan.exact) {
      p = ReadExactly(scan);
      if (p == end) {
        break;
      }
    }
    p = StepExactly(scan, p, end);
  }
  // The last piece: whatever was read after the last line end, or, when
  // the data ended with one, the empty read that finds the end.
  EndPiece(scan);
}

}  // namespace pfx
