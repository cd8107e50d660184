/*
 * Creates the marker file under the first free name, trying a fixed name before ones made from the
 * process id.
 */
#include "dialogue/marker_file.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "textio/files.h"
#include "textio/units.h"

namespace dialogue {

void open_marker_file() {
  const std::string pid = std::to_string(getpid());
  std::string name = "zarn88.txt";
  int err = textio::open_output(textio::kMarker, name.c_str(), true);
  // Only a taken name is retried: for process 41, zarn88-41.txt, then zarn88-41-1.txt up to
  // zarn88-41-999.txt.
  for (int k = 0; err == EEXIST && k < 1000; ++k) {
    name = "zarn88-" + pid + (k ? "-" + std::to_string(k) : "") + ".txt";
    err = textio::open_output(textio::kMarker, name.c_str(), true);
  }
  if (err != 0) textio::fail_open(textio::kMarker, "zarn88.txt", err);
}

}  // namespace dialogue
