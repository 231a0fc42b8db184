#include "driver/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  pfx::PrepareStandardStreams();
  pfx::RunTranslation(argc, argv);
}
