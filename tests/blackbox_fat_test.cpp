// The BBS directory on a real FAT file system, as on a DOS partition or a
// disk image: a small image made with mkfs.vfat and mounted with fusefat.
// FAT holds no owners or permission bits and ignores the case of names.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

using namespace pfx_test;

bool Found(const char* program) {
  return std::system(
             (std::string("command -v ") + program + " >/dev/null").c_str()) ==
         0;
}

// A FAT image of `kilobytes`, mounted for the life of the object. `why`
// says what is missing when it could not be mounted.
struct FatDisk {
  ScratchDir outer;
  fs::path mount = outer.path / "disk";
  bool mounted = false;
  std::string why;

  explicit FatDisk(int kilobytes) {
    if (!TestsALinuxProgram()) {
      why = "FUSE mounts are Linux's";
      return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why = "no usable /dev/fuse here";
      return;
    }
    if (!Found("mkfs.vfat") || !Found("fusefat") || !Found("fusermount")) {
      why = "mkfs.vfat, fusefat or fusermount is not installed";
      return;
    }
    fs::create_directory(mount);
    const std::string image = (outer.path / "disk.img").string();
    const std::string make = "mkfs.vfat -C " + image + " " +
                             std::to_string(kilobytes) + " >/dev/null";
    const std::string attach =
        "fusefat -o rw+ " + image + " " + mount.string() + " >/dev/null";
    mounted =
        std::system(make.c_str()) == 0 && std::system(attach.c_str()) == 0;
    if (!mounted) {
      why = "the FAT image could not be made or mounted";
    }
  }

  ~FatDisk() {
    if (mounted) {
      std::system(("fusermount -u " + mount.string()).c_str());
    }
  }

  FatDisk(const FatDisk&) = delete;
  FatDisk& operator=(const FatDisk&) = delete;
};

TEST(Fat, WritesAndReplacesTheConfiguration) {
  struct Case {
    const char* name;
    const char* old_config;  // an existing configuration's name, or null
    std::string out;
    const char* written;  // where the new configuration must be
    std::vector<std::string> listing;
  };
  const Case cases[] = {
      {"a new file", nullptr, kDone, "CALLSCRN.CFG", kBothFiles},
      {"a replacement after y", "CALLSCRN.CFG", kQuestion + kDone,
       "CALLSCRN.CFG", kBothFiles},
      {"a lower-case file keeps its name",
       "callscrn.cfg",
       kQuestion + kDone,
       "callscrn.cfg",
       {"PREFIXES.TXT", "callscrn.cfg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FatDisk disk(1440);
    if (!disk.mounted) {
      SKIP_CANNOT_RUN_HERE(disk.why);
    }
    WriteFile(disk.mount / "PREFIXES.TXT", kTypicalInput);
    if (c.old_config != nullptr) {
      WriteFile(disk.mount / c.old_config, kOldConfig);
    }
    const auto run = RunProgram(disk.mount, {.input = "y\n"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(c.out, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    EXPECT_TRUE(SameBytes(
        Fixture("typical.CFG"),
        MaskTimeStamp(ReadFile(disk.mount / c.written).value_or(""))));
    EXPECT_EQ(ListDir(disk.mount), c.listing);
  }
}

TEST(Fat, FullDiskLeavesTheOldFile) {
  FatDisk disk(256);
  if (!disk.mounted) {
    SKIP_CANNOT_RUN_HERE(disk.why);
  }
  WriteFile(disk.mount / "PREFIXES.TXT", kTypicalInput);
  WriteFile(disk.mount / "CALLSCRN.CFG", kOldConfig);
  // Fills every cluster that is left.
  std::system(("dd if=/dev/zero of=" + (disk.mount / "FILLER").string() +
               " bs=512 2>/dev/null")
                  .c_str());
  const auto run = RunProgram(disk.mount, {.input = "y\n"});
  ExpectWriteFailed(run, disk.mount,
                    {"CALLSCRN.CFG", "FILLER", "PREFIXES.TXT"});
}

}  // namespace
