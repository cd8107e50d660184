#include "textio/signals.h"

#include <signal.h>
#include <unistd.h>

#include "textio/failure.h"
#include "textio/units.h"

namespace textio {
namespace {

void say(const char* line, std::size_t n) {
  unit(kStderr).flush_for_exit();
  ssize_t r = ::write(2, line, n);
  (void)r;
}

// Interrupt and termination end the run as a normal end would, with status 1.
void on_stop(int sig) {
  if (sig == SIGINT) {
    say("Interrupt\n", 10);
  } else {
    say("Killed\n", 7);
  }
  close_all(true);
  _exit(1);
}

void on_trap(int sig) {
  if (sig == SIGFPE) {
    say("Floating Exception\n", 19);
  } else {
    say("IOT Trap\n", 9);
  }
  abnormal_end();
}

}  // namespace

void install_signal_handlers() {
  if (signal(SIGINT, SIG_IGN) != SIG_IGN) signal(SIGINT, on_stop);
  signal(SIGTERM, on_stop);
  signal(SIGFPE, on_trap);
  signal(SIGABRT, on_trap);
}

}  // namespace textio
