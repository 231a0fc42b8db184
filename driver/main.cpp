#include "driver/console.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  pfx::UseBinaryStandardStreams();
  pfx::RunTranslation(argc, argv);
}
