#include "driver/platform.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  pfx::PrepareStandardStreams();
  pfx::RunTranslation(argc, argv);
}
