// The temporary file that write_file renames over its target: created
// beside it, removed on every failure and on INT, TERM and HUP.
#pragma once

#include <string>

namespace tool {

/// Creates an empty file named from `target` (".NAME.XXXXXX" in its
/// directory) and opens it for writing; removes it, and ends the process by
/// the signal, when INT, TERM or HUP arrives before commit or discard. The
/// signals a caller ignores stay ignored; the others' handlers are restored
/// by commit and discard. Returns the descriptor, or -1 with errno set.
int create_temporary(const std::string& target, std::string& temporary);

/// Renames the temporary file over `target`; false, with errno set and the
/// temporary file removed, when the rename fails.
bool commit_temporary(const std::string& temporary, const std::string& target);

/// Removes the temporary file; errno is kept as it was.
void discard_temporary(const std::string& temporary);

}  // namespace tool
