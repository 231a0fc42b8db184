// What the black-box tests expect the program to say, and their fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program_runner.h"

// Skips a test of the Linux file system where the program is another
// system's, run under an emulator, saying why.
#define SKIP_UNDER_EMULATOR(why) \
  if (UnderEmulator())           \
  GTEST_SKIP() << why

namespace pfx_test {

inline const std::string kBanner =
    "\r\nPFXSHIFT.EXE - Version 1.00\r\n"
    "Free for any BBS to use; provided as is, without warranty.\r\n\r\n";
inline const std::string kUsage =
    "Usage: PFXSHIFT\r\n\r\n"
    "PFXSHIFT reads a CBV prefix file and turns it into an Ulverant prefix\r\n"
    "file of the name: CALLSCRN.CFG.\r\n\r\n"
    "Example: PFXSHIFT\r\n";
inline const std::string kQuestion =
    "The file CALLSCRN.CFG already exists.  Overwrite? (y/N): ";
inline const std::string kAborted = "Aborting translation.\r\n";
inline const std::string kDone =
    "Translated file (CALLSCRN.CFG) has been generated.\r\n";

// The typical run: four lines, the last with a dash in its number.
inline const std::string kTypicalInput =
    "THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n";
inline const std::string kTypicalWarning =
    "Illegal dash character found and removed in line 4!\r\n";
inline const std::string kOldConfig = "SystemAreaCode:\r\n999\r\n\r\n";

inline const std::string kWriteFailed = "Write failed on file: CALLSCRN.CFG";
inline const std::string kTemporaryLeft =
    "Write failed on file: CALLSCRN.CFG; the unfinished CALLSCRN.T00 could "
    "not be removed.\r\n";
inline const std::vector<std::string> kBothFiles = {"CALLSCRN.CFG",
                                                    "PREFIXES.TXT"};

// A directory holding the typical input and an old configuration.
struct OldConfigDir {
  ScratchDir dir;
  OldConfigDir();
};

// Checks a run that had to give up writing: the question was asked, no
// success line, the old file unchanged and nothing but `names` left in
// `dir`.
void ExpectWriteFailed(const RunResult& run, const std::filesystem::path& dir,
                       const std::vector<std::string>& names = kBothFiles);

// The generated-by line carries the time of the run: replaced by a fixed
// mark when, and only when, it has the form of a time stamp.
std::string MaskTimeStamp(std::string config);

// The bytes of tests/data/<name>.
std::string Fixture(const std::string& name);

}  // namespace pfx_test
