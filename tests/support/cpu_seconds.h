// The processor time this process has spent, in seconds: what a test of how
// long some work takes measures, since other work on the machine disturbs it
// less than the wall clock.
#pragma once

#include <time.h>

namespace testing_support {

inline double cpu_seconds() {
  timespec t;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace testing_support
