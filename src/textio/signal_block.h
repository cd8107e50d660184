// A scope in which the handled signals wait: no handler may close the units
// while a unit's buffer and the length that shows it to a handler disagree,
// or while a file the run created is not yet recorded as its own.
#pragma once

#include <signal.h>

#include "tool/signal_block.h"

namespace textio {

// The signals whose handlers close the units.
inline constexpr int kBlockedSignals[] = {SIGINT, SIGTERM, SIGABRT, SIGFPE};

class SignalBlock : public tool::SignalBlock {
 public:
  SignalBlock() : tool::SignalBlock(kBlockedSignals) {}
};

}  // namespace textio
