// zarn: converts an x-y curve into LaTeX picture code.
#include "dialogue/arguments.h"
#include "dialogue/driver.h"
#include "textio/files.h"
#include "textio/signals.h"
#include "textio/units.h"

int main(int argc, char** argv) {
  // With no arguments, the dialogue; with any, the usage or the version.
  if (argc > 1) return dialogue::arguments(argv[1], ZARN_VERSION);
  textio::connect_console();
  textio::install_signal_handlers();
  return dialogue::run();
}
