#include "textio/held_signals.h"

#include <signal.h>

namespace textio {

volatile std::sig_atomic_t detail::held_depth = 0;
volatile std::sig_atomic_t detail::held_waiting = 0;

void detail::take_waiting_signals() {
  // Taken from the record before they are raised: a handler that returns
  // does not see them again.
  const int waiting = held_waiting;
  held_waiting = 0;
  if ((waiting & 1 << SIGFPE) != 0) raise(SIGFPE);
  for (int sig = 1; sig < 31; ++sig) {
    if (sig != SIGFPE && (waiting & 1 << sig) != 0) raise(sig);
  }
}

}  // namespace textio
