// The statement record: what the most recent text statement was doing.
// Text input and output keep it up to date; only the failure report reads it.
#pragma once

namespace textio {

struct StatementRecord {
  int unit = 5;  // unit of the running or latest statement or open
  const char* layout = nullptr;  // layout text while one is current, else null
  bool writing = false;          // direction of the latest read or write
};

/// Layout text shown after a free-form read or an empty record write.
constexpr const char* kListIo = "list io";

/// The record itself: one for the process, constant-initialised, so that
/// every statement reaches it without a call or an initialisation guard.
inline StatementRecord current_statement;

inline StatementRecord& statement() { return current_statement; }

/// Records a statement that starts on `unit`, with its layout text (null
/// for none) and direction, so that a failure report shows it.
inline void begin_statement(int unit, const char* layout, bool writing) {
  StatementRecord& st = current_statement;
  st.unit = unit;
  st.layout = layout;
  st.writing = writing;
}

}  // namespace textio
