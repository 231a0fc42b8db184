#include "driver/names.h"

#include <string.h>

#include "platform/platform.h"

namespace pfx {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) == Lower(*b);
}

// The search for a name in a listing.
struct NameSearch {
  const char* name;
  char* found;  // the least case variant so far, or empty
  bool exact;   // `name` itself is listed
};

// ListNames' `consider`: false once the exact name is found.
bool ConsiderName(void* context, const char* candidate) {
  NameSearch& search = *static_cast<NameSearch*>(context);
  if (strcmp(candidate, search.name) == 0) {
    search.exact = true;
    return false;
  }
  // A case variant is as long as the name, which fits.
  if (SameIgnoringCase(candidate, search.name) &&
      strlen(candidate) < kNameSize &&
      (search.found[0] == '\0' || strcmp(candidate, search.found) < 0)) {
    strcpy(search.found, candidate);
  }
  return true;
}

}  // namespace

bool FindName(char* into, const char* name) {
  into[0] = '\0';
  NameSearch search = {name, into, false};
  const bool listed = ListNames(ConsiderName, &search);
  if (search.exact || into[0] == '\0') {
    strcpy(into, name);
  }
  return listed;
}

bool NumberedName(char* into, const char* name, char letter, int number) {
  const char* dot = strrchr(name, '.');
  if (dot == nullptr) {
    return false;
  }
  const std::size_t stem = static_cast<std::size_t>(dot - name) + 1;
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

}  // namespace pfx
