/*
 * Prepares the run, then hands the command line to the translation.
 */
#include "driver/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  pfx::PrepareRun();
  pfx::RunTranslation(argc, argv);
}
