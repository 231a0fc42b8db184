/*
 * Builds prefix file text in memory for the benchmarks. A fixed block of keyword lines comes
 * first, then four filler lines of the chosen shape repeat in turn until the text reaches the size
 * asked for. A shape can also be looked up by its name, so that a command line can choose it. The
 * text depends on nothing but the size and the shape, so equal arguments give equal input.
 */
#include "make_large_input.h"

#include <array>

namespace pfx_bench {

namespace {

// Lines that hold no keyword, so that the lists stay as the values left
// them. The long ones also hold none in any of their 80-byte pieces.
std::array<std::string_view, 4> Lines(Filler filler) {
  switch (filler) {
    case Filler::kTypical:
      return {
          "; Numbers below were checked by the Sysop on the first of "
          "the month.\r\n",
          "; Call the voice line before adding an exchange to a list.\r\n",
          "# 1993-03-05: two prefixes moved to the toll area again.\r\n",
          ";\r\n"};
    case Filler::kShort:
      return {"; 555\r\n", "x 1234567\r\n", "#\r\n", "; ok 12\r\n"};
    case Filler::kLong:
      return {
          "; The local exchanges as the telephone company lists them in "
          "its directory for this year, each with the towns it serves "
          "and the hours when calls to it are billed as local ones, "
          "which the Sysop reads twice a year.\r\n",
          "# Exchanges of the neighbouring area that the validator "
          "must treat as long distance, although the telephone book "
          "prints them among the local ones on its first pages.\r\n",
          "; short line between the long ones\r\n",
          "; Another long line that is written only to take more than "
          "eighty bytes, so that it is read as two or three pieces by "
          "the reader of the prefix file, without any keyword.\r\n"};
    case Filler::kCarriageReturns:
      return {"; a\rline\rwith\rreturns\rinside\rit\r\r\r\n",
              "x\r1\r2\r3\r4\r5\r6\r7\r8\r9\r\n",
              "; \r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\n",
              "# CR\rLF CR\rLF\r\n"};
    case Filler::kNearKeywords:
      return {"badnum 5551234 prefix 555 thiscod 212 pfxtyp 1\r\n",
              "BADNU 555123 PREFI 555 THISCO 212 APPCO 800 BADCO 9\r\n",
              "BADNIM 5551234 PREFIZ 555 THISCOT 212 PFXTYQ 1\r\n",
              "BADPF 976 APPCOT 800 BADCOB 900 PFXTY 1 BAD NUM\r\n"};
  }
  return {};
}

}  // namespace

// Compares `name` exactly, upper and lower case apart, with each table entry. On no match `filler`
// keeps the value it had.
bool FillerNamed(std::string_view name, Filler& filler) {
  constexpr std::array<std::pair<std::string_view, Filler>, 5> kNames = {{
      {"typical", Filler::kTypical},
      {"short", Filler::kShort},
      {"long", Filler::kLong},
      {"cr", Filler::kCarriageReturns},
      {"near", Filler::kNearKeywords},
  }};
  for (const auto& [known, shape] : kNames) {
    if (name == known) {
      filler = shape;
      return true;
    }
  }
  return false;
}

std::string MakeLargeInput(std::size_t bytes, Filler filler) {
  std::string values = "THISCOD 212\r\nPFXTYP 1\r\n";
  for (const char* keyword : {"BADCOD", "APPCOD", "BADPFX", "PREFIX"}) {
    for (int i = 0; i < 600; ++i) {
      // The numbers run from 200 to 799, so each has three digits and no list holds one twice.
      values += std::string(keyword) + " " + std::to_string(200 + i) + "\r\n";
    }
  }
  for (int i = 0; i < 600; ++i) {
    values += "BADNUM " + std::to_string(5550000 + i) + "\r\n";
  }
  const std::array<std::string_view, 4> lines = Lines(filler);
  std::string text;
  // The text passes `bytes` by less than one filler line, or is the values alone when they are
  // longer; the extra 256 bytes cover that last line without a reallocation.
  text.reserve(bytes + values.size() + 256);
  // Values first, then filler: the reader still matches every line.
  text += values;
  // The values take 38,423 bytes: 23 for the first two lines, 4 * 600 * 12 for the code and prefix
  // lines and 600 * 16 for BADNUM. A smaller `bytes`, such as 0, adds no filler at all.
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    text += lines[i % lines.size()];
  }
  return text;
}

}  // namespace pfx_bench
