// The --version text that every tool prints: its name and the project's
// version as GNU tools give them, then the copyright, the licence and the
// warranty that there is none.
#pragma once

namespace tool {

/// Prints the version text of `program` on standard output.
///   print_version("zarn-fit", "1.2") -> "zarn-fit (zarn) 1.2\n"
///     "Copyright (C) 2026-2027 The zarn developers.\n"
///     "License MIT: <https://opensource.org/licenses/MIT>.\n"
///     "There is NO WARRANTY, to the extent permitted by law.\n"
void print_version(const char* program, const char* version);

}  // namespace tool
