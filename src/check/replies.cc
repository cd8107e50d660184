#include "check/replies.h"

#include <cstring>

#include "picture/format.h"
#include "picture/wrpic.h"
#include "textio/files.h"
#include "textio/free_form.h"
#include "textio/line_read.h"
#include "textio/units.h"

namespace check {
namespace {

using textio::kInput;

// The whole line without its trailing blanks, as zarn takes a file name.
std::string name_reply() {
  static char text[textio::Unit::kNameSize];
  const std::size_t n =
      textio::read_whole_line(kInput, text, sizeof text, picture::kNameLength);
  return std::string(text, n);
}

}  // namespace

std::string read_replies(const char* name, Replies& r) {
  const int err = textio::open_input(name);
  if (err != 0) return std::strerror(err);
  r = Replies();
  r.points = name_reply();
  r.output = name_reply();
  // The option and the angle are asked again while out of range; a reply
  // without a value keeps what was there before, as in the dialogue.
  do {
    r.iopt = -1;
    textio::read(kInput, r.iopt);
  } while (r.iopt < 0 || r.iopt > picture::kMostSegments);
  picture::Settings& s = r.settings;
  s.xmult = s.ymult = s.angle = s.shift = 0.0;
  textio::read(kInput, s.xmult, s.ymult);
  do {
    textio::read(kInput, s.angle);
  } while (s.angle < -360.0 || s.angle > 360.0);
  textio::read(kInput, s.shift);
  textio::unit(kInput).close();
  return "";
}

}  // namespace check
