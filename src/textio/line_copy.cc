#include "textio/line_copy.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "textio/blanks.h"
#include "textio/layout.h"
#include "textio/line_read.h"
#include "textio/statement.h"
#include "textio/units.h"
#include "textio/write.h"

namespace textio {
namespace {

const Layout kText("(a)");

// Copies the lines that need no more than the buffered input: a line end
// within length + 1 characters and no carriage return before it. Each goes
// to `out` as the write statement would hand it over, whole and with its
// trailing blanks dropped, under that statement's record.
void copy_buffered(Unit& in, Unit& out, int to, std::size_t length) {
  StatementRecord& st = statement();
  for (;;) {
    const Unit::Buffered ahead = in.buffered();
    const std::size_t span =
        ahead.count < length + 1 ? ahead.count : length + 1;
    const void* lf = std::memchr(ahead.data, '\n', span);
    if (lf == nullptr) return;
    const std::size_t n =
        static_cast<std::size_t>(static_cast<const char*>(lf) - ahead.data);
    if (std::memchr(ahead.data, '\r', n) != nullptr) return;
    const std::size_t text = without_trailing_blanks(ahead.data, n).size();
    st.unit = to;
    st.layout = kText.text();
    st.writing = true;
    out.begin_write();
    // The write statement makes room for its record where less than the
    // record and its line end is left, or less than the piece its layout's
    // run is copied in.
    const std::size_t room =
        text + 1 > LayoutOp::kReadable + 1 ? text + 1 : LayoutOp::kReadable + 1;
    if (static_cast<std::size_t>(out.buffer_end() - out.spare()) < room) {
      out.flush();
    }
    char* const at = out.spare();
    std::memcpy(at, ahead.data, text);
    at[text] = '\n';
    out.commit(at + text + 1);
    st.layout = nullptr;
    in.consume(n + 1);
  }
}

}  // namespace

void copy_lines(int from, int to, std::size_t length) {
  if (from == to || length + 1 > Unit::kBufferSize) std::abort();
  Unit& in = unit(from);
  Unit& out = unit(to);
  std::unique_ptr<char[]> line(new char[length]);
  std::size_t text = 0;
  // Each line the general way first: its statements check both units and
  // refill the input; the lines buffered after it can then go over at once.
  while (read_line_or_end(from, line.get(), length, text)) {
    write(to, kText, without_trailing_blanks(line.get(), text));
    copy_buffered(in, out, to, length);
  }
}

}  // namespace textio
