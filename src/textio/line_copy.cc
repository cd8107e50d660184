#include "textio/line_copy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "textio/blanks.h"
#include "textio/bytes.h"
#include "textio/failure.h"
#include "textio/layout.h"
#include "textio/line_read.h"
#include "textio/statement.h"
#include "textio/units.h"
#include "textio/write.h"

namespace textio {
namespace {

const Layout kText("(a)");

// How many lines of n characters follow from p, up to `most`: each ended
// by its line end before `end`, with no other line end in it and no
// trailing blank, so that each goes over whole as the first did.
std::size_t lines_like(const char* p, const char* end, std::size_t n,
                       std::size_t most) {
  const std::size_t whole = static_cast<std::size_t>(end - p) / (n + 1);
  std::size_t k = 0;
  for (; k < most && k < whole; ++k, p += n + 1) {
    if (p[n] != '\n' || (n > 0 && p[n - 1] == ' ') ||
        bytes::holds(p, n, '\n')) {
      break;
    }
  }
  return k;
}

// Copies the lines that lie whole in the input window: a line end within
// length + 1 characters and no carriage return before it. Each goes to
// `out` as the write statement would hand it over, whole and with its
// trailing blanks dropped, under that statement's record, in the room that
// statement would ask for; the lines that keep all their characters go over
// in pieces as long as the room, and are handed over together.
void copy_buffered(Unit& in, Unit& out, int to, std::size_t length) {
  const Unit::Window w = in.window();
  const char* p = w.begin;
  const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(w.end - p));
  const char* const clean =
      cr != nullptr ? static_cast<const char*>(cr) : w.end;
  const auto next_line_end = [&p, clean, length] {
    return static_cast<const char*>(std::memchr(
        p, '\n', std::min(static_cast<std::size_t>(clean - p), length + 1)));
  };
  const char* line_end = next_line_end();
  if (line_end == nullptr) return;
  begin_statement(to, kText.text(), true);
  out.begin_write();
  Unit::Room room = out.record_room();
  const char* kept = p;   // lines read and not yet copied, all their text kept
  std::size_t bytes = 0;  // their length with their line ends
  do {
    const std::size_t n = static_cast<std::size_t>(line_end - p);
    const std::size_t text = without_trailing_blanks(p, n).size();
    if (static_cast<std::size_t>(room.end - room.at) < bytes + text + 1) {
      // The lines so far are handed over, and this one asks for its room.
      std::memcpy(room.at, kept, bytes);
      room = out.commit(room.at + bytes, [&out] { fail_unit(out); });
      if (static_cast<std::size_t>(room.end - room.at) < text + 1) {
        room = out.room(room.at, text + 1);
        if (room.at == nullptr) fail_unit(out);
      }
      kept = p;
      bytes = 0;
    }
    if (text < n) {
      std::memcpy(room.at, kept, bytes);
      room.at += bytes;
      std::memcpy(room.at, p, text);
      room.at[text] = '\n';
      room.at += text + 1;
      kept = line_end + 1;
      bytes = 0;
    } else {
      bytes += n + 1;
      // A marker file's lines are all of one length: those that follow
      // like this one go with it, as far as the room holds them.
      const std::size_t more = lines_like(
          line_end + 1, clean, n,
          (static_cast<std::size_t>(room.end - room.at) - bytes) / (n + 1));
      bytes += more * (n + 1);
      line_end += more * (n + 1);
    }
    p = line_end + 1;
    line_end = next_line_end();
  } while (line_end != nullptr);
  std::memcpy(room.at, kept, bytes);
  out.commit(room.at + bytes, [&out] { fail_unit(out); });
  statement().layout = nullptr;
  in.consume(p);
}

}  // namespace

void copy_lines(int from, int to, std::size_t length) {
  if (from == to || length + 1 > Unit::kInputSize) std::abort();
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
