// Failure reports and the abnormal end.
#pragma once

namespace textio {

/// Failure codes besides system error numbers (0 to 99).
constexpr int kEndOfFile = -1;
constexpr int kNullFileName = 107;
constexpr int kTruncationFailed = 111;
constexpr int kBadListInput = 112;
constexpr int kNoFreeSpace = 113;  // Unit::kNoMemory
constexpr int kUnexpectedCharacter = 115;
constexpr int kCannotRead = 126;
constexpr int kCannotWrite = 127;

/// Writes the failure report for `code` raised by `operation` to standard
/// error, closes the file units (removing the run's own marker file) and
/// aborts. Standard output is not flushed.
[[noreturn]] void Fail(int code, const char* operation);

class Unit;

/// Fail() for the unit's last failed operation (Unit::failure()), as the
/// statement on it: the report names the unit, and the statement as writing.
[[noreturn]] void fail_unit(const Unit& u);

/// The abnormal end alone: flush standard error, close the file units,
/// restore the default abort action and abort. Safe in a signal handler.
[[noreturn]] void abnormal_end();

/// For the fuzz harness and the companion tools: when a hook is set,
/// abnormal_end() calls it after closing the file units, in place of the
/// abort; the hook leaves by throwing or by ending the process with a status
/// of its own. abnormal_end() still aborts if it returns. Unset by default.
void set_abnormal_end_hook(void (*hook)());

}  // namespace textio
