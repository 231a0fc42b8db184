/*
 * Turns a list's index into the comment text that stands above that list in the configuration
 * file. The texts are arrays of line pointers closed by an end mark; WriteCommentBlock picks one
 * and WriteTextBlock passes it line by line to the caller's TextOutput. Index 0 also brings the
 * header box and a line with the time given in `when`. A failed write stops the rest and comes
 * back as false. Nothing is flushed here, so true can mean that the text is still in the buffer.
 */
#include "output/comment_blocks.h"

#include "diagnostics/diagnostics.h"
#include "output/text_output.h"

namespace pfx {

namespace {

// Closes every block. WriteTextBlock has no line count and stops only at a line starting with this
// character, so a table without it would be read past its end, and no line of text may start with
// it.
const char kEnd[] = "!";
// A gap that stays inside the comment; a line that must be truly blank is "" instead.
const char kGap[] = ";";

// The lines that the area-code and the prefix choice blocks share.
const char kOnlyOneList[] =
    ";  Only one of these two lists may exist in the CALLSCRN.CFG file.";
const char kUseDependsOnHeader[] =
    ";  which way depends on the header of the list.";

}  // namespace

// Each line of the box is one literal, 74 columns wide.
// clang-format off
const char* const HeaderBox[] = {
    ";************************************************************************;",
    "; CALLSCRN.CFG - Configuration file for Ulverant.                        ;",
    ";                                                                        ;",
    "; This is the Ulverant configuration file. It is used to create the      ;",
    "; lists of prefixes, area codes, and phone numbers.                      ;",
    ";                                                                        ;",
    "; Every list header, such as \"SystemAreaCode:\" and \"NeverPrefixes:\",     ;",
    "; must be present in this file, even when its list is empty. To keep a   ;",
    "; list empty, put no values under its header, but keep the header line   ;",
    "; itself.                                                                ;",
    ";                                                                        ;",
    "; Every list of numbers must be ended by blank lines before the next     ;",
    "; list starts.                                                           ;",
    ";                                                                        ;",
    "; All lines beginning with a semicolon are comments.                     ;",
    ";                                                                        ;",
    ";************************************************************************;",
    "",
    kEnd,
};
// clang-format on

const char* const SystemAreaCodeBlock[] = {
    "; SystemAreaCode:",
    kGap,
    ";  The BBS's own area code, used to decide whether a caller is long",
    ";  distance. It should be three digits long.",
    "",
    kEnd,
};

// The "" before the end mark comes out as a blank line, which separates the comment from the list
// header that WriteConfig writes next.
const char* const NeverAreaCodesBlock[] = {
    "; NeverAreaCodes:",
    kGap,
    ";  Area codes that must never be dialled. A user whose phone number",
    ";  has one of these area codes cannot be validated, even when the",
    ";  Sysop tries to override. Area codes are three digits with no",
    ";  punctuation.",
    "",
    kEnd,
};

// Explains both headers in one text, because the header itself comes from the keyword map and this
// block is written without looking at which of them it is.
const char* const AreaCodeChoiceBlock[] = {
    "; BadAreaCodes:/GoodAreaCodes:",
    kGap,
    kOnlyOneList,
    ";  The area codes listed in it are used in one of two ways, and",
    kUseDependsOnHeader,
    kGap,
    ";  Under \"GoodAreaCodes:\", list the area codes that the BBS may call",
    ";  even when it is configured not to call long-distance numbers, so",
    ";  that callers in them can still be validated by a callback. If",
    ";  there are no such area codes, leave the list empty but keep its",
    ";  header.",
    kGap,
    ";  Under \"BadAreaCodes:\", list the area codes that are never dialled,",
    ";  even when the BBS is allowed to call long-distance numbers. If",
    ";  there are no such area codes, leave the list empty but keep its",
    ";  header.",
    kGap,
    ";  All area codes are three digits with no punctuation.",
    "",
    kEnd,
};

const char* const NeverPrefixesBlock[] = {
    "; NeverPrefixes:",
    kGap,
    ";  Dialling prefixes that must never be dialled. A user whose phone",
    ";  number has one of these prefixes cannot be validated, even when",
    ";  the Sysop tries to override. Prefixes are three digits with no",
    ";  punctuation.",
    "",
    kEnd,
};

// Serves two indexes, 4 and 5, so the wording has to hold whichever of the two headers follows it.
const char* const PrefixChoiceBlock[] = {
    "; LocalPrefixes:/TollPrefixes:",
    kGap,
    kOnlyOneList,
    ";  The dialling prefixes listed in it are used in one of two ways, and",
    kUseDependsOnHeader,
    kGap,
    ";  Under \"LocalPrefixes:\", list all the local prefixes of your area.",
    ";  Every prefix that is not in the list is taken to be a toll",
    ";  prefix.",
    kGap,
    ";  Under \"TollPrefixes:\", list all the toll prefixes of your area.",
    ";  Every prefix that is not in the list is taken by the Ulverant to",
    ";  be a local prefix.",
    kGap,
    ";  If your area has no toll calls at all, use \"TollPrefixes:\" with no",
    ";  numbers under it. Otherwise use whichever of the two lists is",
    ";  shorter. For example, if there is only one toll prefix, use",
    ";  \"TollPrefixes:\" and list that one prefix; if there are only a few",
    ";  local prefixes, use \"LocalPrefixes:\" and list those prefixes",
    ";  instead.",
    kGap,
    ";  All prefixes are three digits with no punctuation.",
    "",
    kEnd,
};

const char* const NeverNumbersBlock[] = {
    "; NeverNumbers:",
    kGap,
    ";  Phone numbers that the BBS must never call, such as police and",
    ";  emergency numbers, the BBS's own number and other local BBSes.",
    ";  Numbers are seven digits with no punctuation, such as dashes or",
    ";  hyphens.",
    "",
    kEnd,
};

// Only the first character of a line is tested. An empty string has its terminator there, not the
// end mark, so it is written as a blank line and the loop goes on.
bool WriteTextBlock(TextOutput& file, TextBlock block) {
  for (; (*block)[0] != '!'; ++block) {
    if (!WriteLine(file, *block)) {
      return false;
    }
  }
  return true;
}

// The text comes from SprintDup and belongs to the caller, who must release it with FreeText.
char* FormatTimeStamp(const DateTime& when) {
  // Indexed by the weekday as it is, so 0 is Sunday.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                      "Thu", "Fri", "Sat"};
  // Indexed by the month less one, as months count from 1: month 12 reads entry 11, "Dec".
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                        "May", "Jun", "Jul", "Aug",
                                        "Sep", "Oct", "Nov", "Dec"};
  const bool valid = when.weekday >= 0 && when.weekday < 7 && when.month >= 1 &&
                     when.month <= 12;
  return SprintDup("%s %s %02d %02d:%02d:%02d %4d",
                   valid ? kDays[when.weekday] : "???",
                   valid ? kMonths[when.month - 1] : "???", when.day, when.hour,
                   when.minute, when.second, when.year);
}

// Writes the lead and the stamp as one line, then a blank line that parts them from the block that
// follows.
bool WriteGeneratedLine(TextOutput& file, const DateTime& when) {
  const char kLead[] = "; Generated by PFXCONV, ";
  char* stamp = FormatTimeStamp(when);
  // PutText adds no line end, so the stamp continues the same line; the size leaves out the
  // terminator, which would otherwise land in the file.
  const bool ok = PutText(file, kLead, sizeof kLead - 1) &&
                  WriteLine(file, stamp) && WriteLine(file, "");
  // The result is kept in `ok` first, so that the stamp is released after a failed write too.
  FreeText(stamp);
  return ok;
}

// The cases follow the order of the keyword map, whose index WriteConfig passes in; reordering the
// map means reordering them as well.
bool WriteCommentBlock(TextOutput& file, std::size_t index,
                       const DateTime& when) {
  switch (index) {
    case 0:
      // The order here is the order in the file: the box and the generated line open it, ahead of
      // the first list's own block.
      return WriteTextBlock(file, HeaderBox) &&
             WriteGeneratedLine(file, when) &&
             WriteTextBlock(file, SystemAreaCodeBlock);
    case 1:
      return WriteTextBlock(file, NeverAreaCodesBlock);
    case 2:
      return WriteTextBlock(file, AreaCodeChoiceBlock);
    case 3:
      return WriteTextBlock(file, NeverPrefixesBlock);
    case 4:
    case 5:
      return WriteTextBlock(file, PrefixChoiceBlock);
    case 6:
      return WriteTextBlock(file, NeverNumbersBlock);
    // An index without a block writes nothing and counts as success.
    default:
      return true;
  }
}

}  // namespace pfx
