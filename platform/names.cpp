/*
 * Builds and tries numbered names, picks the listed name that matches a wanted one, and packs a
 * commit's result. A search goes through StartNameSearch, then ConsiderName for each listed name
 * until it returns false, then FoundName. CreateTemporary rests on FirstFreeName, which hands its
 * callback one NumberedName after another.
 */
#include "platform/names.h"

#include <string.h>

namespace pfx {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
  // Stops at the first difference, so the shorter string's terminator is never passed.
  for (; *a != '\0' && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) == Lower(*b);
}

}  // namespace

bool NumberedName(char* into, const char* name, char letter, int number) {
  const char* dot = strrchr(name, '.');
  if (dot == nullptr) {
    return false;
  }
  const std::size_t stem = static_cast<std::size_t>(dot - name) + 1;
  // The 4 are letter, two digits and terminator: CALLSCRN.CFG has stem 9 and needs 13 bytes.
  if (stem + 4 > kNameSize) {
    return false;
  }
  memcpy(into, name, stem);
  into[stem] = letter;
  into[stem + 1] = static_cast<char>('0' + number / 10);
  into[stem + 2] = static_cast<char>('0' + number % 10);
  into[stem + 3] = '\0';
  return true;
}

void StartNameSearch(NameSearch& search, const char* name) {
  // Only the pointer is kept: `name` must outlive the search.
  search.name = name;
  search.found[0] = '\0';
  search.exact = false;
  search.any = false;
}

bool ConsiderName(NameSearch& search, const char* candidate) {
  if (strcmp(candidate, search.name) == 0) {
    search.exact = true;
    return false;
  }
  // A case variant is as long as the name, which fits.
  if (SameIgnoringCase(candidate, search.name) &&
      strlen(candidate) < kNameSize &&
      (!search.any || strcmp(candidate, search.found) < 0)) {
    strcpy(search.found, candidate);
    search.any = true;
  }
  return true;
}

const char* FoundName(const NameSearch& search) {
  return search.any && !search.exact ? search.found : search.name;
}

Handle FirstFreeName(char* into, const char* name, char letter,
                     Handle (*take)(const char* numbered)) {
  for (int number = 0; number < kNumberedNames; ++number) {
    if (!NumberedName(into, name, letter, number)) {
      break;
    }
    const Handle taken = take(into);
    // A kNoHandle ends the search too: only a taken name is worth another number.
    if (taken != kNameTaken) {
      return taken;
    }
  }
  into[0] = '\0';
  return kNoHandle;
}

Handle CreateTemporary(PendingOutput& output, const char* name,
                       Handle (*create)(const char* temporary)) {
  output.handle = FirstFreeName(output.temporary, name, 'T', create);
  if (output.handle == kNoHandle) {
    // The name that failed is still there; left in place, a cleanup could delete a file the run
    // never made.
    output.temporary[0] = '\0';
  }
  return output.handle;
}

CommitResult ResultOf(CommitOutcome outcome, const PendingOutput& output) {
  CommitResult result;
  result.outcome = outcome;
  // Points into `output`, which must outlive the result.
  result.left = output.left[0] != '\0' ? output.left : nullptr;
  result.set_aside = output.set_aside[0] != '\0' ? output.set_aside : nullptr;
  return result;
}

}  // namespace pfx
