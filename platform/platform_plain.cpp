// The primitives of a system that names every file in the current
// directory and keeps no links, owners or attributes for the new file to
// carry across: DOS, Windows and the browser. A new file gets what any new
// file there gets (on Windows the folder's access rights), and every step
// on names is as lasting as it will be once the call returns (on Windows
// by MOVEFILE_WRITE_THROUGH). Compiled by every build but Linux's.
#include "platform/platform.h"

namespace pfx {

Handle HoldDirectory() {
  return kCurrentDirectory;
}

bool FollowLink(Handle& /*directory*/, char* /*leaf*/, const Look& /*link*/) {
  return false;
}

bool HoldFile(Handle /*directory*/, const char* /*leaf*/, const Look& /*look*/,
              Handle& held) {
  held = kNoHandle;
  return true;
}

bool CarryAttributes(Handle /*directory*/, Handle /*held*/, const Look& /*old*/,
                     Handle /*handle*/) {
  return true;
}

Step SyncDirectory(Handle /*directory*/) {
  return kStepUnsupported;
}

}  // namespace pfx
