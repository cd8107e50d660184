/*
 * Ends a run with a report on standard error. Fail() builds the report from its code and operation
 * and from the shared statement record, which must already name the unit, then goes through
 * abnormal_end(), which closes the units and aborts. fail_unit() first fills that record from the
 * unit's own failure.
 */
#include "textio/failure.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

void (*end_hook)() = nullptr;

const char* message_text(int code) {
  switch (code) {
    case kNullFileName:
      return "null file name";
    case kTruncationFailed:
      return "truncation failed in endfile";
    case kBadListInput:
      return "incomprehensible list input";
    case kNoFreeSpace:
      return "out of free space";
    case kUnexpectedCharacter:
      return "read unexpected character";
    case kCannotRead:
      return "can't read file";
    case kCannotWrite:
      return "can't write file";
  }
  // Null sends Fail() to the system's error text.
  return nullptr;
}

// A write to the console that fails goes unnoticed.
void say(const std::string& line) {
  Unit& err = unit(kStderr);
  err.put(line.data(), line.size());
  err.put("\n", 1);
}

}  // namespace

void set_abnormal_end_hook(void (*hook)()) { end_hook = hook; }

void abnormal_end() {
  unit(kStderr).flush_for_exit();
  close_all(false);
  unit(kStderr).flush_for_exit();
  if (end_hook) end_hook();
  // abort() raises SIGABRT; without this reset an installed handler would run first.
  signal(SIGABRT, SIG_DFL);
  abort();
}

void fail_unit(const Unit& u) {
  const Unit::Failure f = u.failure();
  StatementRecord& st = statement();
  st.unit = f.unit;
  st.writing = true;
  Fail(f.code, f.operation);
}

void Fail(int code, const char* operation) {
  const StatementRecord& st = statement();
  std::string first = operation;
  // Tested first because -1 is neither in message_text() nor a system error number.
  if (code == kEndOfFile) {
    first += ": end of file";
  } else if (const char* text = message_text(code)) {
    // Code 126 from "read start" gives "read start: can't read file".
    first += ": ";
    first += text;
  } else {
    first += ": ";
    first += std::strerror(code);
  }
  say(first);

  const Unit& u = unit(st.unit);
  std::string state = "apparent state: unit " + std::to_string(st.unit) + " ";
  state += u.named() ? "named " + std::string(u.name()) : "(unnamed)";
  say(state);

  // A null layout leaves this line out.
  if (st.layout) say(std::string("last format: ") + st.layout);
  say(std::string("lately ") + (st.writing ? "writing" : "reading") +
      " sequential formatted external IO");
  abnormal_end();
}

}  // namespace textio
