// The temporary files that write_files renames over their targets: created
// beside them, removed on every failure and on INT, TERM and HUP.
#pragma once

#include <string>

namespace tool {

/// Creates an empty file named from `target` (".NAME.XXXXXX" in its
/// directory) and opens it for writing; removes it, with every other
/// temporary file not yet committed or discarded, and ends the process by
/// the signal, when INT, TERM or HUP arrives. The signals a caller ignores
/// stay ignored; the others' handlers are restored once the last temporary
/// file is committed or discarded. Returns the descriptor, or -1 with errno
/// set.
int create_temporary(const std::string& target, std::string& temporary);

/// Renames the temporary file over `target`; false, with errno set and the
/// temporary file removed, when the rename fails.
bool commit_temporary(const std::string& temporary, const std::string& target);

/// Removes the temporary file; errno is kept as it was.
void discard_temporary(const std::string& temporary);

/// Removes every temporary file not yet committed or discarded, as the
/// signals do, for a run that ends otherwise (out of memory); allocates
/// nothing.
void remove_temporaries();

}  // namespace tool
