// What every system shares: numbered names, name searches, pending output.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace pfx {

// Room for a numbered name, CALLSCRN.T07, or a case variant of a name.
const std::size_t kNameSize = 16;

const int kNumberedNames = 100;  // 00 to 99

// Puts in `into` `name` with its extension made `letter` and the digits
// of `number`: CALLSCRN.CFG, 'T' and 7 give CALLSCRN.T07, a name any FAT
// disk holds. False for a name with no extension or too long.
bool NumberedName(char* into, const char* name, char letter, int number);

// The search for the name under which `name` is listed in a directory:
// itself when listed, else its first case variant in byte order, as a DOS
// disk copied where case tells apart may hold it.
struct NameSearch {
  const char* name;
  char found[kNameSize];  // the least case variant so far
  bool exact;             // `name` itself is listed
  bool any;               // `found` holds a case variant
};

// Starts a search for `name`.
void StartNameSearch(NameSearch& search, const char* name);

// Takes one listed name into the search; false once the exact name is
// found and the listing may stop.
bool ConsiderName(NameSearch& search, const char* candidate);

// The name chosen: `name` itself unless only a case variant was listed.
const char* FoundName(const NameSearch& search);

// The output while it is written, as every system keeps it.
struct PendingOutput {
  Handle handle;              // kNoHandle when none is open
  char temporary[kNameSize];  // its name; empty when there is none
  char left[kNameSize];       // a name the run could not remove
  char set_aside[kNameSize];  // where the old file waits (DOS)
};

// What `take` of FirstFreeName returns for a name that something has.
const Handle kNameTaken = -2;

// Puts each numbered name of `name` with `letter` in `into` until `take`
// of it returns anything but kNameTaken, and returns that, or kNoHandle.
Handle FirstFreeName(char* into, const char* name, char letter,
                     Handle (*take)(const char* numbered));

// Makes and records the new output with `create` under the first free
// name of CALLSCRN.T00 to CALLSCRN.T99: `create` makes a file of that
// name, never through one that exists, and returns its handle, kNameTaken
// or kNoHandle.
Handle CreateTemporary(PendingOutput& output, const char* name,
                       Handle (*create)(const char* temporary));

// The result of a commit or discard, with the names `output` holds.
CommitResult ResultOf(CommitOutcome outcome, const PendingOutput& output);

}  // namespace pfx
