// The end of a tool's run when memory runs out: one plain line, status 2,
// in place of an uncaught std::bad_alloc and an abort.
#pragma once

namespace tool {

/// Makes every later allocation that fails (new, and the containers' own)
/// end the process: the temporary files of write_files removed, "PROGRAM:
/// out of memory: the run needs more than the system gives it" on standard
/// error, status 2. `program` must last as long as the run (a literal).
void end_on_out_of_memory(const char* program);

}  // namespace tool
