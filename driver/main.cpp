/*
 * Gives PrepareRun the cleanup for unfinished output, then starts the translation.
 */
#include "driver/replace.h"
#include "driver/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  pfx::PrepareRun(pfx::RemoveUnfinished);
  pfx::RunTranslation(argc, argv);
}
