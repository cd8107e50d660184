// A scope in which the handlers that close the units wait, without a system
// call: a signal that comes inside it is taken when the outermost such scope
// ends, as a signal blocked there would be when the mask is put back.
#pragma once

#include <atomic>
#include <csignal>

namespace textio {

namespace detail {
// The scopes open now, and the signals that came meanwhile (bit s for
// signal s). Only the handlers and the scopes touch them.
extern volatile std::sig_atomic_t held_depth;
extern volatile std::sig_atomic_t held_waiting;
void take_waiting_signals();
}  // namespace detail

/// While one lives, no handler of signals.h closes the units: a unit's
/// buffer and the length that shows it to a handler may disagree, or a
/// file the run created may not yet be recorded as its own. A signal that
/// came is raised again at the end, as the system would deliver a blocked
/// one: an arithmetic trap first, then the lowest number.
class HeldSignals {
 public:
  HeldSignals() {
    detail::held_depth = detail::held_depth + 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~HeldSignals() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    detail::held_depth = detail::held_depth - 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (detail::held_depth == 0 && detail::held_waiting != 0) {
      detail::take_waiting_signals();
    }
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

/// For a handler of signals.h, first: true when a HeldSignals scope is open,
/// the signal then noted to be raised again at its end.
inline bool wait_for_held_scope(int sig) {
  if (detail::held_depth == 0) return false;
  detail::held_waiting = detail::held_waiting | 1 << sig;
  return true;
}

}  // namespace textio
