#include "tool/out_of_memory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "tool/temporary_file.h"

namespace tool {
namespace {

// The status of a run that could not be made, as of a file that cannot be
// read.
constexpr int kOutOfMemory = 2;

const char* program_name = "";

void write_text(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(2, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Called where an allocation fails: nothing here allocates.
void end_run() {
  remove_temporaries();
  write_text(program_name);
  write_text(": out of memory: the run needs more than the system gives it\n");
  ::_exit(kOutOfMemory);
}

}  // namespace

void end_on_out_of_memory(const char* program) {
  program_name = program;
  std::set_new_handler(end_run);
}

}  // namespace tool
