#include "input/piece_scanner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
  std::array<unsigned char, kKeywordCount> last_letters{};
  std::size_t last_letter_count = 0;
  std::array<bool, 256> is_last_letter{};
  int shortest = 64;
};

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
    tables.keywords[tables.keyword_count++] = keyword;
    const int length = static_cast<int>(keyword.size());
    tables.shortest = length < tables.shortest ? length : tables.shortest;
    const auto last = static_cast<unsigned char>(keyword.back());
    if (!tables.is_last_letter[last]) {
      tables.is_last_letter[last] = true;
      tables.last_letters[tables.last_letter_count++] = last;
    }
  }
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

// Lane masks of an 8-byte word: 0xFF in each byte that is flagged, the
// first byte lowest.
using Lanes = std::uint64_t;

constexpr Lanes LanesFrom(int lane) {
  return lane >= 8 ? 0 : ~Lanes{0} << (8 * lane);
}

constexpr Lanes LanesBelow(int lane) {
  return lane >= 8 ? ~Lanes{0} : ~(~Lanes{0} << (8 * lane));
}

// The first and the last flagged lane of a mask that has one, found in
// 32-bit halves: a 386 has bit scans of that width, and no library to
// call for wider ones.
int FirstLane(Lanes lanes) {
  const auto low = static_cast<std::uint32_t>(lanes);
  return low != 0
             ? std::countr_zero(low) / 8
             : 4 + std::countr_zero(static_cast<std::uint32_t>(lanes >> 32)) /
                       8;
}

int LastLane(Lanes lanes) {
  const auto high = static_cast<std::uint32_t>(lanes >> 32);
  return high != 0
             ? 7 - std::countl_zero(high) / 8
             : 3 - std::countl_zero(static_cast<std::uint32_t>(lanes)) / 8;
}

// How many lanes are flagged: a multiplication adds up the low bits of the
// eight bytes in the top byte, with no popcount instruction needed.
int CountLanes(Lanes lanes) {
  constexpr Lanes kOnes = 0x0101010101010101;
  return static_cast<int>(((lanes & kOnes) * kOnes) >> 56);
}

// One bit a lane, the first lane lowest: a lane mask gathered into a byte
// by one multiplication that collects the top bit of every byte.
std::uint32_t GatherLanes(Lanes lanes) {
  return static_cast<std::uint32_t>(
      ((lanes & 0x8080808080808080) * 0x0002040810204081) >> 56);
}

// The lane masks of a chunk's two words as one 16-bit mask.
std::uint32_t Gather16(Lanes low, Lanes high) {
  return (low | high) == 0 ? 0 : GatherLanes(low) | GatherLanes(high) << 8;
}

constexpr std::array<std::uint8_t, 256> kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (int i = 0; i < 256; ++i) {
    counts[i] = static_cast<std::uint8_t>((i & 1) + counts[i / 2]);
  }
  return counts;
}();

// The set bits of a 16-bit mask.
int CountBits(std::uint32_t bits) {
  return kBitCounts[bits & 0xFF] + kBitCounts[(bits >> 8) & 0xFF];
}

// Sixteen bytes at a time, compared all at once where the machine can.
using Block16 = unsigned char __attribute__((vector_size(16)));

struct WordMasks {
  Lanes line_feed, carriage_return, cut, upper, last_letter;
};

void SplitMask(const Block16& mask, Lanes& low, Lanes& high) {
  Lanes words[2];
  std::memcpy(words, &mask, sizeof words);
  low = words[0];
  high = words[1];
}

// The masks of the two words of the 16 bytes at `p`, all but the last
// letters, which only the word path needs.
void MaskSixteen(const unsigned char* p, WordMasks& low, WordMasks& high) {
  Block16 v;
  std::memcpy(&v, p, sizeof v);
  const Block16 line_feed = v == '\n';
  const Block16 carriage_return = v == '\r';
  const Block16 cut = (v == ';') | (v == '#') | (v == 0);
  const Block16 upper = (v >= 'A') & (v <= 'Z');
  SplitMask(line_feed, low.line_feed, high.line_feed);
  SplitMask(carriage_return, low.carriage_return, high.carriage_return);
  SplitMask(cut, low.cut, high.cut);
  SplitMask(upper, low.upper, high.upper);
}

// Adds the masks of the keywords' last letters.
void MaskLastLetters(const Tables& tables, const unsigned char* p,
                     WordMasks& low, WordMasks& high) {
  Block16 v;
  std::memcpy(&v, p, sizeof v);
  Block16 last = {};
  for (std::size_t i = 0; i < tables.last_letter_count; ++i) {
    last |= v == tables.last_letters[i];
  }
  SplitMask(last, low.last_letter, high.last_letter);
}

}  // namespace

void ScanPieces(InputFile& input, void (*match)(std::string_view content)) {
  static const Tables tables = MakeTables();
  // The piece being read. Its content bytes are kept, so that it may run
  // across refills of the input block; `text` has room in front of it and
  // behind it for whole words written at an offset. The rest lives in
  // locals, which stores into `text` cannot touch.
  char room[16 + kPieceLength + 16];
  char* const text = room + 16;
  std::size_t stored = 0;  // bytes of the piece, its line feed included
  std::size_t length = 0;  // content bytes in `text`
  bool cut = false;        // the content has ended at a cut
  bool keyword = false;    // the content holds a keyword
  int run = 0;             // upper-case letters that end the content

  const auto end_piece = [&] {
    ++LineCount;
    if (keyword) {
      match({text, length});
    }
    stored = 0;
    length = 0;
    cut = false;
    keyword = false;
    run = 0;
  };
  // One byte, the plain way.
  const auto step = [&](unsigned char c) {
    if (c == '\r') {
      return;  // dropped, and no letter run is broken by it
    }
    ++stored;
    if (c == '\n') {
      if (!cut) {
        text[length++] = '\n';
      }
      end_piece();
      return;
    }
    if (!cut) {
      if (c == ';' || c == '#' || c == 0) {
        cut = true;
      } else {
        text[length++] = static_cast<char>(c);
        run = IsUpper(c) ? run + 1 : 0;
        if (!keyword && run >= tables.shortest && tables.is_last_letter[c]) {
          keyword = EndsWithKeyword(tables, text, length, run);
        }
      }
    }
    if (stored == kPieceLength) {
      end_piece();
    }
  };
  // One word of 8 bytes, a segment (up to and including a line feed) at a
  // time; byte by byte only where a segment holds a carriage return other
  // than that of a CR LF line end, follows a keyword already found, or
  // would pass the end of an 80-byte piece.
  const auto word = [&](const unsigned char* q, const WordMasks& m) {
    int a = 0;
    while (a < 8) {
      const Lanes line_feeds = m.line_feed & LanesFrom(a);
      const int b = line_feeds != 0 ? FirstLane(line_feeds) + 1 : 8;
      const Lanes segment = LanesFrom(a) & LanesBelow(b);
      const Lanes returns = m.carriage_return & segment;
      // Carriage returns are neither stored nor counted.
      const int n = b - a - CountLanes(returns);
      if (keyword || stored + static_cast<std::size_t>(n) > kPieceLength) {
        for (; a < 8; ++a) {
          step(q[a]);
        }
        return;
      }
      if (!cut) {
        const Lanes cuts = m.cut & segment;
        const int c = cuts != 0 ? FirstLane(cuts) : b;
        const Lanes content = segment & LanesBelow(c);
        const bool line_end_return =
            line_feeds != 0 && c == b && b >= a + 2 &&
            (returns & content) == Lanes{0xFF} << (8 * (b - 2));
        if ((returns & content) != 0 && !line_end_return) {
          for (; a < b; ++a) {
            step(q[a]);
          }
          continue;
        }
        // The whole word lands in `text`, so that its content lanes [a, c)
        // follow what the piece holds; the rest is overwritten later.
        std::memcpy(text + length - a, q, 8);
        const std::size_t start = length;
        length += static_cast<std::size_t>(c - a);
        if (line_end_return) {
          text[length - 2] = '\n';
          --length;
        }
        const Lanes upper = m.upper & content;
        if (upper != 0) {
          // Lanes whose letter ends a run as long as the shortest keyword;
          // the run may have begun in earlier bytes of the content.
          const Lanes before =
              run >= 8 ? ~Lanes{0}
                       : (run == 0 ? 0 : ~Lanes{0} << (64 - 8 * run));
          Lanes ends = upper;
          for (int k = 1; k < tables.shortest && ends != 0; ++k) {
            ends &= (upper << (8 * k)) | (before >> (64 - 8 * k));
          }
          ends &= m.last_letter;
          while (ends != 0 && !keyword) {
            const int lane = FirstLane(ends);
            ends &= ~(Lanes{0xFF} << (8 * lane));
            const std::size_t end =
                start + static_cast<std::size_t>(lane - a) + 1;
            const Lanes breaks = ~upper & LanesBelow(lane + 1) & LanesFrom(a);
            const int letters =
                breaks == 0 ? run + (lane - a + 1) : lane - LastLane(breaks);
            keyword = EndsWithKeyword(tables, text, end, letters);
          }
        }
        if (cuts != 0) {
          cut = true;
          run = 0;
        } else if (c > a) {
          const Lanes breaks = ~upper & content;
          run = breaks == 0 ? run + (c - a) : (c - 1) - LastLane(breaks);
        }
      }
      stored += static_cast<std::size_t>(n);
      if (line_feeds != 0 || stored == kPieceLength) {
        end_piece();
      }
      a = b;
    }
  };

  // Sixteen bytes at once, when they can only be counted: no keyword ends
  // among them, no 80-byte piece ends among them, and no keyword was found
  // before. What such bytes leave of content needs no keeping unless a run
  // of letters goes on past them: a later keyword of the same piece is
  // matched the same without the bytes before it. The masks have one bit
  // a lane, the first byte lowest.
  const auto bulk = [&](const unsigned char* q, std::uint32_t line_feeds,
                        std::uint32_t returns, std::uint32_t cuts,
                        std::uint32_t upper) {
    if (keyword) {
      return false;
    }
    const int first = line_feeds != 0 ? std::countr_zero(line_feeds) : 15;
    const std::uint32_t first_segment = (2u << first) - 1;
    const std::size_t first_count =
        static_cast<std::size_t>(CountBits(first_segment & ~returns));
    // Lanes already used up by a comment's piece that ends at 80 bytes.
    std::uint32_t consumed = 0;
    if (line_feeds != 0 ? stored + first_count > kPieceLength
                        : stored + first_count >= kPieceLength) {
      if (!cut) {
        return false;
      }
      // The piece ends at its 80th byte; what follows starts a piece of
      // its own, which the rest of the step treats as the current one.
      std::uint32_t counted = ~returns & 0xFFFF;
      for (std::size_t i = stored + 1; i < kPieceLength; ++i) {
        counted &= counted - 1;
      }
      consumed = (2u << std::countr_zero(counted)) - 1;
      upper &= ~consumed;
      cuts &= ~consumed;
    }
    // Nothing of the piece changes before the step is sure to succeed.
    const bool split = consumed != 0;
    const bool was_cut = cut && !split;
    const int carried_run = split ? 0 : run;
    // The content lanes, those before the first cut of their piece, are
    // only needed where there are letters.
    std::uint32_t content = 0;
    int trailing_run = 0;  // letters that end the chunk's content
    if (upper != 0) {
      std::uint32_t rest = line_feeds;
      int begin = std::countr_one(consumed);
      bool after_cut = was_cut;
      while (begin < 16) {
        const int last = rest != 0 ? std::countr_zero(rest) : 15;
        const std::uint32_t segment = ((2u << last) - 1) & ~((1u << begin) - 1);
        const std::uint32_t segment_cuts = cuts & segment;
        if (!after_cut) {
          content |=
              segment_cuts != 0
                  ? segment & ((1u << std::countr_zero(segment_cuts)) - 1)
                  : segment;
        }
        rest &= rest - 1;
        begin = last + 1;
        after_cut = false;
      }
      const std::uint32_t letters = upper & content;
      if (letters != 0) {
        // A carriage return inside content could join letters that the
        // masks see apart.
        if ((returns & content & ~(line_feeds >> 1)) != 0) {
          return false;
        }
        // Letters up to the last lane go on into the next chunk: they are
        // kept, unless they fill it.
        trailing_run = std::countl_zero(~(letters << 16));
        if (trailing_run == 16) {
          return false;
        }
        // The runs as long as the shortest keyword, the letters carried in
        // from before the chunk standing in the eight bits below lane 0.
        const int carried = carried_run < 8 ? carried_run : 8;
        const std::uint32_t all =
            (letters << 8) | ((0xFFu << (8 - carried)) & 0xFF);
        std::uint32_t runs = all;
        for (int k = 1; k < tables.shortest; ++k) {
          runs &= all << k;
        }
        WordMasks low;
        WordMasks high;
        MaskLastLetters(tables, q, low, high);
        std::uint32_t ends = (runs >> 8) & (GatherLanes(low.last_letter) |
                                            GatherLanes(high.last_letter) << 8);
        // Where a run could end in a keyword, look: a real one is left to
        // the word path, which keeps it.
        while (ends != 0) {
          const int lane = std::countr_zero(ends);
          ends &= ends - 1;
          const int available = std::countl_zero(~(all << (23 - lane)));
          for (std::size_t i = 0; i < tables.keyword_count; ++i) {
            const std::string_view keyword = tables.keywords[i];
            const int size = static_cast<int>(keyword.size());
            bool same = size <= available;
            for (int k = 0; k < size && same; ++k) {
              const int at = lane - size + 1 + k;
              const char c =
                  at >= 0 ? static_cast<char>(q[at])
                          : text[static_cast<std::ptrdiff_t>(length) + at];
              same = c == keyword[static_cast<std::size_t>(k)];
            }
            if (same) {
              return false;
            }
          }
        }
      }
    } else if (line_feeds == 0 && !cut) {
      content =
          (cuts != 0 ? (1u << std::countr_zero(cuts)) - 1 : 0xFFFF) & ~consumed;
    }
    const auto keep_trailing_run = [&] {
      if (trailing_run > 0) {
        std::memcpy(text + trailing_run - 16, q, 16);
        length = static_cast<std::size_t>(trailing_run);
        run = trailing_run;
      }
    };
    if (split) {
      ++LineCount;
      // Wraps below zero on purpose: adding the count of the first segment
      // then leaves only what follows the split.
      stored = std::size_t{0} -
               static_cast<std::size_t>(CountBits(consumed & ~returns));
      cut = false;
      length = 0;
      run = 0;
    }
    if (line_feeds == 0) {
      stored += first_count;
      if ((content & ~returns) != 0) {
        length = 0;
        run = 0;
        keep_trailing_run();
      }
      cut = cut || cuts != 0;
      return true;
    }
    const int last = 31 - std::countl_zero(line_feeds);
    const std::uint32_t trailing = 0xFFFF & ~((2u << last) - 1);
    LineCount += CountBits(line_feeds);
    stored = static_cast<std::size_t>(CountBits(trailing & ~returns));
    length = 0;
    run = 0;
    keep_trailing_run();
    cut = (cuts & trailing) != 0;
    return true;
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
    for (; end - p >= 16; p += 16) {
      WordMasks low;
      WordMasks high;
      MaskSixteen(p, low, high);
      // Most chunks hold no line end at all: inside a comment they are
      // only counted, and so is content without letters.
      const Lanes quiet_after_cut = low.line_feed | high.line_feed |
                                    low.carriage_return | high.carriage_return;
      if (!keyword && stored + 16 < kPieceLength && quiet_after_cut == 0 &&
          (cut || (low.cut | high.cut | low.upper | high.upper) == 0)) {
        stored += 16;
        if (!cut) {
          length = 0;
          run = 0;
        }
        continue;
      }
      if (bulk(p, Gather16(low.line_feed, high.line_feed),
               Gather16(low.carriage_return, high.carriage_return),
               Gather16(low.cut, high.cut), Gather16(low.upper, high.upper))) {
        continue;
      }
      MaskLastLetters(tables, p, low, high);
      word(p, low);
      word(p + 8, high);
    }
    for (; p < end; ++p) {
      step(*p);
    }
    input.position = input.length;
  }
  // The last piece: whatever was read after the last line end, or, when
  // the data ended with one, the empty read that finds the end.
  end_piece();
}

}  // namespace pfx
