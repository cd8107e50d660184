// The run's start date and time, read once before the first prompt.
#pragma once

namespace dialogue {

struct StartStamp {
  char cdate[8];  // yyyymmdd
  char ctime[9];  // hhmmss, then milliseconds (never printed)
};

/// The local date and time now.
StartStamp read_clock();

}  // namespace dialogue
