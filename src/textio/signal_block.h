// A scope in which some signals wait: blocked from its start, they are
// delivered, if any came, when its end puts the earlier mask back.
#pragma once

#include <signal.h>

#include <cstddef>

namespace textio {

class SignalBlock {
 public:
  /// Blocks `signals` for the life of the scope; sigprocmask cannot fail
  /// with a valid set, so nothing is reported.
  template <std::size_t N>
  explicit SignalBlock(const int (&signals)[N]) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : signals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace textio
