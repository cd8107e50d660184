// A scope in which the handled signals wait: no handler may close the units
// while a unit's buffer and the length that shows it to a handler disagree,
// or while a file the run created is not yet recorded as its own.
#pragma once

#include <signal.h>

namespace textio {

class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGABRT, SIGFPE}) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace textio
