#include "textio/held_signals.h"

#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "textio/signals.h"
#include "textio/units.h"

namespace {

void say(const char* text) {
  ssize_t r = ::write(2, text, std::char_traits<char>::length(text));
  (void)r;
}

// Raises the signals in a scope nested in another, or in the outer one once
// the inner has ended, and says where the run got to: a handler that did
// not wait would end it first.
void raise_while_held(const std::vector<int>& signals, bool in_inner) {
  textio::unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
  textio::install_signal_handlers();
  {
    textio::HeldSignals outer;
    {
      textio::HeldSignals inner;
      if (in_inner) {
        for (int sig : signals) raise(sig);
      }
      say("inner scope ends\n");
    }
    if (!in_inner) {
      for (int sig : signals) raise(sig);
    }
    say("scope ends\n");
  }
  say("after the scope\n");
}

// A signal waits for the outermost scope, and the one the system would
// deliver first of those that came is taken: the arithmetic trap, then the
// lowest number.
TEST(HeldSignalsDeathTest, SignalsWaitForTheOutermostScopeToEnd) {
  struct Case {
    std::vector<int> signals;
    bool in_inner;
    int status;  // of exit(); -1 for the abort
    const char* err;
  };
  const Case cases[] = {
      {{SIGTERM}, true, 1, "^inner scope ends\nscope ends\nKilled\n$"},
      {{SIGINT}, false, 1, "^inner scope ends\nscope ends\nInterrupt\n$"},
      {{SIGTERM, SIGINT},
       true,
       1,
       "^inner scope ends\nscope ends\nInterrupt\n$"},
      {{SIGTERM, SIGFPE},
       false,
       -1,
       "^inner scope ends\nscope ends\nFloating Exception\n$"},
      {{SIGABRT}, true, -1, "^inner scope ends\nscope ends\nIOT Trap\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    if (c.status < 0) {
      EXPECT_EXIT(raise_while_held(c.signals, c.in_inner),
                  testing::KilledBySignal(SIGABRT), c.err);
    } else {
      EXPECT_EXIT(raise_while_held(c.signals, c.in_inner),
                  testing::ExitedWithCode(c.status), c.err);
    }
  }
}

// Without a scope the handler acts at once.
TEST(HeldSignalsDeathTest, SignalOutsideAScopeIsHandledAtOnce) {
  EXPECT_EXIT(
      {
        textio::unit(textio::kStderr)
            .connect(2, nullptr, textio::Access::kWrite);
        textio::install_signal_handlers();
        raise(SIGTERM);
        say("not reached\n");
      },
      testing::ExitedWithCode(1), "^Killed\n$");
}

}  // namespace
