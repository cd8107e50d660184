/*
 * Splits a single clock reading, taken in local time, into the date and time digits of a
 * StartStamp.
 */
#include "dialogue/start_stamp.h"

#include <sys/time.h>
#include <time.h>

#include <cstdio>
#include <cstring>

namespace dialogue {

StartStamp read_clock() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d",
                (local.tm_year + 1900) % 10000, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(now.tv_usec / 1000));
  StartStamp stamp;
  // The 17 digits split into 8 and 9 with no terminator copied, so readers must go by length.
  std::memcpy(stamp.cdate, text, 8);
  std::memcpy(stamp.ctime, text + 8, 9);
  return stamp;
}

}  // namespace dialogue
