#include "textio/free_form.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "textio/failure.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace textio {
namespace {

[[noreturn]] void fail(ScanStatus status) {
  switch (status) {
    case ScanStatus::kBadNumber:
      Fail(kBadListInput, "invalid number");
    case ScanStatus::kBadExponent:
      Fail(kBadListInput, "exponent field");
    case ScanStatus::kBadCount:
      Fail(kBadListInput, "bad repetition count");
    case ScanStatus::kNotInteger:
      Fail(kUnexpectedCharacter, "invalid integer");
    default:
      Fail(kEndOfFile, "list in");
  }
}

// An item of 32 bits takes the value truncated toward zero; one outside
// that range, infinity or not a number, takes the most negative value.
std::int32_t to_int32(double v) {
  if (v > -2147483649.0 && v < 2147483648.0)
    return static_cast<std::int32_t>(v);
  return INT32_MIN;
}

// The scans a statement runs, over a text that shorten_item may have made
// shorter (the separator and the rest of a line need no text kept).
ItemScan scan_double(const char* p, const char* end, bool stream_end,
                     long long shift) {
  return scan_item(p, end, false, stream_end, shift);
}

ItemScan scan_integer(const char* p, const char* end, bool stream_end,
                      long long shift) {
  return scan_item(p, end, true, stream_end, shift);
}

ItemScan separator(const char* p, const char* end, bool stream_end, long long) {
  return skip_separator(p, end, stream_end);
}

ItemScan line_rest(const char* p, const char* end, bool stream_end, long long) {
  return skip_line(p, end, stream_end);
}

// A text kept across windows is made shorter once it is this long, so that
// a value of any length is scanned in time linear in it and the text kept
// stays within a few of these.
constexpr std::size_t kLongKept = 1024;

}  // namespace

ListRead::ListRead(int n) : unit_(unit(n)) {
  begin_statement(n, kListIo, false);
  if (unit_.at_end()) Fail(kEndOfFile, "read start");
  if (!unit_.readable()) Fail(kCannotRead, "read start");
  if (!unit_.end_writing()) fail_unit(unit_);
  const Unit::Window w = unit_.window();
  next_ = w.begin;
  end_ = w.end;
}

ListRead::~ListRead() {
  // A statement abandoned by a failure that unwinds (the fuzz harness's
  // abnormal end) reads nothing more: its unit may be closed by then.
  if (!ended_ && std::uncaught_exceptions() == 0) end();
}

// Runs the scan on the window and takes what it took.
template <typename Scan>
inline ItemScan ListRead::scan(Scan scan_text) {
  const ItemScan r = scan_text(next_, end_, unit_.at_end(), 0);
  if (r.status == ScanStatus::kMore) return scan_across(scan_text, r);
  next_ = r.next;
  return r;
}

// The scan again over the text it needed more of, joined by as much of the
// unit's next windows as it takes, a piece at a time, as large again as the
// text kept; a long text kept is made shorter between the pieces. The
// result's `next` is not to be used.
template <typename Scan>
[[gnu::noinline]] ItemScan ListRead::scan_across(Scan scan_text, ItemScan r) {
  std::string kept(r.next, end_);
  long long shift = 0;  // for the digits that shorten_item left out
  unit_.consume(end_);
  for (;;) {
    if (unit_.refill() == kError) Fail(unit_.error(), "list in");
    const Unit::Window w = unit_.window();
    const char* to = w.begin;
    for (;;) {
      const std::size_t piece =
          std::min(static_cast<std::size_t>(w.end - to), kept.size() + 64);
      kept.append(to, piece);
      to += piece;
      r = scan_text(kept.data(), kept.data() + kept.size(), unit_.at_end(),
                    shift);
      const std::size_t at = static_cast<std::size_t>(r.next - kept.data());
      if (r.status != ScanStatus::kMore) {
        // A scan that needed more text stops in the text added for it (a
        // failure stops anywhere, but ends the run); the text kept ends
        // where `to` is.
        const std::size_t added = static_cast<std::size_t>(to - w.begin);
        const std::size_t from = kept.size() - std::min(kept.size(), added);
        next_ = at >= from ? to - (kept.size() - at) : w.begin;
        end_ = w.end;
        return r;
      }
      kept.erase(0, at);
      if (kept.size() > kLongKept) {
        kept.resize(shorten_item(kept.data(), kept.size(), shift));
      }
      if (to == w.end) break;
    }
    unit_.consume(w.end);
  }
}

ListRead& ListRead::operator>>(std::int32_t& item) {
  double value;
  if (next(true, value)) item = to_int32(value);
  return *this;
}

ListRead& ListRead::read(double& item) {
  double value;
  if (next(false, value)) item = value;
  return *this;
}

void ListRead::end() {
  if (ended_) return;
  ended_ = true;
  plain_ = false;
  // The rest of the current line goes with its line end; meeting the end of
  // the stream here sets the unit's at-end flag.
  scan(line_rest);
  unit_.consume(next_);
}

bool ListRead::next(bool integer_item, double& value) {
  if (slash_ || ended_) return false;
  if (pending_ > 0) {
    --pending_;
    if (pending_ == 0) {
      scan(separator);
      plain_ = true;
    }
    value = pending_number_;
    return !pending_null_;
  }
  const ItemScan v = integer_item ? scan(scan_integer) : scan(scan_double);
  switch (v.status) {
    case ScanStatus::kValue:
    case ScanStatus::kNull:
      break;
    case ScanStatus::kComma:
      return false;
    case ScanStatus::kSlash:
      slash_ = true;
      plain_ = false;
      return false;
    default:
      fail(v.status);
  }
  if (v.repeat > 1) {
    pending_ = v.repeat - 1;
    pending_null_ = v.status == ScanStatus::kNull;
    pending_number_ = v.value;
    plain_ = false;
  }
  value = v.value;
  return v.status == ScanStatus::kValue;
}

}  // namespace textio
