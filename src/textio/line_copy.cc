#include "textio/line_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "textio/blanks.h"
#include "textio/failure.h"
#include "textio/layout.h"
#include "textio/line_read.h"
#include "textio/statement.h"
#include "textio/units.h"
#include "textio/write.h"

namespace textio {
namespace {

const Layout kText("(a)");

// Copies the lines that lie whole in the input window: a line end within
// length + 1 characters and no carriage return before it. Each goes to
// `out` as the write statement would hand it over, whole and with its
// trailing blanks dropped, under that statement's record, in the room that
// statement would ask for.
void copy_buffered(Unit& in, Unit& out, int to, std::size_t length) {
  for (;;) {
    const Unit::Window w = in.window();
    const std::size_t span =
        std::min(static_cast<std::size_t>(w.end - w.begin), length + 1);
    const void* lf = std::memchr(w.begin, '\n', span);
    if (lf == nullptr) return;
    const std::size_t n =
        static_cast<std::size_t>(static_cast<const char*>(lf) - w.begin);
    if (std::memchr(w.begin, '\r', n) != nullptr) return;
    const std::size_t text = without_trailing_blanks(w.begin, n).size();
    begin_statement(to, kText.text(), true);
    out.begin_write();
    Unit::Room room = out.record_room();
    if (static_cast<std::size_t>(room.end - room.at) < text + 1) {
      room = out.room(room.at, text + 1);
      if (room.at == nullptr) fail_unit(out);
    }
    std::memcpy(room.at, w.begin, text);
    room.at[text] = '\n';
    out.commit(room.at + text + 1, [&out] { fail_unit(out); });
    statement().layout = nullptr;
    in.consume(static_cast<const char*>(lf) + 1);
  }
}

}  // namespace

void copy_lines(int from, int to, std::size_t length) {
  if (from == to || length + 1 > Unit::kBufferSize) std::abort();
  Unit& in = unit(from);
  Unit& out = unit(to);
  std::unique_ptr<char[]> line(new (std::nothrow) char[length]);
  if (line == nullptr) Fail(kNoFreeSpace, "malloc failure");
  std::size_t text = 0;
  // Each line the general way first: its statements check both units and
  // refill the input; the lines buffered after it can then go over at once.
  while (read_line_or_end(from, line.get(), length, text)) {
    write(to, kText, without_trailing_blanks(line.get(), text));
    copy_buffered(in, out, to, length);
  }
}

}  // namespace textio
