#include "textio/signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "textio/failure.h"
#include "textio/files.h"
#include "textio/held_signals.h"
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
  if (wait_for_held_scope(sig)) return;
  if (sig == SIGINT) {
    say("Interrupt\n", 10);
  } else {
    say("Killed\n", 7);
  }
  close_all(true);
  _exit(1);
}

void on_trap(int sig) {
  if (wait_for_held_scope(sig)) return;
  if (sig == SIGFPE) {
    say("Floating Exception\n", 19);
  } else {
    say("IOT Trap\n", 9);
  }
  abnormal_end();
}

// While one handler runs the others wait, so that two of them never close
// the units at once.
void handle(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGFPE, SIGABRT})
    sigaddset(&action.sa_mask, s);
  sigaction(sig, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  struct sigaction interrupt;
  if (sigaction(SIGINT, nullptr, &interrupt) == 0 &&
      interrupt.sa_handler != SIG_IGN) {
    handle(SIGINT, on_stop);
  }
  handle(SIGTERM, on_stop);
  handle(SIGFPE, on_trap);
  handle(SIGABRT, on_trap);
}

}  // namespace textio
