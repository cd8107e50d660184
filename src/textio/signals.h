// Answers to interrupt, termination request, arithmetic trap and abort.
#pragma once

namespace textio {

/// Installs the handlers once, before the first statement. An interrupt that
/// was ignored when the process started stays ignored. Each handler closes
/// the file units as close_all() does, the run's own marker file removed.
///  interrupt -> "Interrupt", files closed as at a normal end, exit status 1
///  termination request -> "Killed", likewise
///  arithmetic trap -> "Floating Exception", then the abnormal end
///  abort from outside -> "IOT Trap", then the abnormal end
/// A signal that comes in a HeldSignals scope is handled at its end.
void install_signal_handlers();

}  // namespace textio
