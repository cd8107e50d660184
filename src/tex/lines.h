// The lines of a text, one at a time, numbered as an editor numbers them.
#pragma once

#include <cstddef>
#include <string_view>

namespace tex {

/// The lines of a text, numbered from 1; text after the last line end is
/// a line too. next() is false at the end, never fails.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    if (rest_.empty()) {
      if (!ended_) ++number_;
      ended_ = true;
      return false;
    }
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view()
                                          : rest_.substr(end + 1);
    ++number_;
    return true;
  }
  // The line last returned, or the one that would follow at the end.
  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
  bool ended_ = false;
};

}  // namespace tex
