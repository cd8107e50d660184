// zarn's command line: it takes no arguments, and answers --help and
// --version.
#pragma once

namespace dialogue {

/// For a run given arguments, of which the first counts: prints the usage
/// for --help or the version for --version on standard output and returns
/// 0; for anything else, a usage error on standard error (as every tool
/// gives it: the message, then "Try 'zarn --help'.") and 2.
///   arguments("--version", "1.2") -> "zarn (zarn) 1.2\n", then the
///   copyright, the licence and no warranty (tool/version.h) printed, 0
int arguments(const char* first, const char* version);

}  // namespace dialogue
