// zarn: converts an x-y curve into LaTeX picture code.
#include "dialogue/driver.h"
#include "textio/files.h"
#include "textio/signals.h"
#include "textio/units.h"

int main() {
  textio::connect_console();
  textio::install_signal_handlers();
  return dialogue::run();
}
