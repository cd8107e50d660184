// Line reads of 30 and 80 characters, with and without the end-of-file
// branch, and whole-line reads of file names, on arbitrary bytes, checked
// against a model of the line rules.
//
// Input: one byte that picks the unit (bit 0: the input file, unit 1, else
// standard input) and the number of statements (1 to 8); then one byte per
// statement (bit 0: with the end-of-file branch, bit 1: 80 characters, else
// 30, bit 2: the rest of the lines copied to the output file, which ends the
// statements, bit 3: a whole line of up to 40 characters that fails as a
// 30-character read, in place of the others); the rest is the unit's text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "harness.h"
#include "textio/line_copy.h"
#include "textio/line_read.h"
#include "textio/units.h"
#include "textio/write.h"

namespace {

// The stream as the line rules see it: a position and the at-end flag.
class Stream {
 public:
  explicit Stream(std::string text) : text_(std::move(text)) {}
  bool at_end() const { return at_end_; }
  int get() {
    if (at_end_ || next_ == text_.size()) {
      at_end_ = true;
      return -1;
    }
    return static_cast<unsigned char>(text_[next_++]);
  }
  int peek() {
    int c = get();
    if (c >= 0) --next_;
    return c;
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
  bool at_end_ = false;
};

enum class Outcome { kText, kBranch, kFailsAtStart, kFailsInField };

// One line read of `length` characters: what it gives and what it leaves.
Outcome model(Stream& in, bool branch, std::size_t length, std::string& field) {
  // A read started after the end takes the branch when it has one, and
  // fails at its start otherwise.
  if (in.at_end()) return branch ? Outcome::kBranch : Outcome::kFailsAtStart;
  field.assign(length, ' ');
  for (std::size_t i = 0; i < length; ++i) {
    int c = in.get();
    if (c < 0) return branch ? Outcome::kBranch : Outcome::kFailsInField;
    if (c == '\n') return Outcome::kText;
    if (c == '\r' && in.peek() == '\n') {
      in.get();
      return Outcome::kText;
    }
    field[i] = static_cast<char>(c);
  }
  for (;;) {
    int c = in.get();
    if (c < 0) return branch ? Outcome::kBranch : Outcome::kText;
    if (c == '\n') return Outcome::kText;
  }
}

// One whole-line read: its text without trailing blanks, cut to
// `capacity`; the stream's end fails it within the first `field` characters.
Outcome model_whole(Stream& in, std::size_t capacity, std::size_t field,
                    std::string& text) {
  if (in.at_end()) return Outcome::kFailsAtStart;
  std::string line;
  for (;;) {
    int c = in.get();
    if (c < 0) {
      if (line.size() < field) return Outcome::kFailsInField;
      break;
    }
    if (c == '\n') break;
    if (c == '\r' && in.peek() == '\n') {
      in.get();
      break;
    }
    line += static_cast<char>(c);
  }
  const std::size_t end = line.find_last_not_of(' ');
  text = line.substr(0, end == std::string::npos ? 0 : end + 1);
  if (text.size() > capacity) text.resize(capacity);
  return Outcome::kText;
}

std::string report(Outcome outcome, int n) {
  return std::string(outcome == Outcome::kFailsAtStart
                         ? "read start: end of file\n"
                         : "fmt: end of file\n") +
         "apparent state: unit " +
         (n == textio::kInput ? "1 named points.dat" : "5 (unnamed)") +
         "\nlast format: (a)\n"
         "lately reading sequential formatted external IO\n";
}

const char* name(Outcome outcome) {
  switch (outcome) {
    case Outcome::kText:
      return "text";
    case Outcome::kBranch:
      return "end-of-file branch";
    case Outcome::kFailsAtStart:
      return "failure at the start";
    case Outcome::kFailsInField:
      return "failure in the field";
  }
  return "?";
}

// What copying the rest of the stream gives: each line read with the
// end-of-file branch, without its trailing blanks, as a record.
std::string copied(Stream& in, std::size_t length) {
  std::string out;
  std::string field;
  while (model(in, true, length, field) == Outcome::kText) {
    const std::size_t end = field.find_last_not_of(' ');
    out += field.substr(0, end == std::string::npos ? 0 : end + 1) + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static fuzz::ScratchFile input;
  static fuzz::ScratchFile errors;
  static fuzz::ScratchFile output;
  fuzz::throw_on_abnormal_end();  // only sets the hook: cheap to repeat

  fuzz::Bytes bytes(data, size);
  const std::uint8_t head = bytes.byte();
  const int n = (head & 1) ? textio::kInput : textio::kStdin;
  const int count = 1 + (head >> 1) % 8;
  std::uint8_t kinds[8];
  for (int s = 0; s < count; ++s) kinds[s] = bytes.byte();
  const std::string text = bytes.rest();
  input.fill(text);
  errors.fill("");
  output.fill("");

  const int free_before = fuzz::lowest_free_descriptor();
  input.connect(n, n == textio::kInput ? "points.dat" : nullptr,
                textio::Access::kRead);
  errors.connect(textio::kStderr, nullptr, textio::Access::kWrite);
  output.connect(textio::kOutput, "out.tex", textio::Access::kReadWrite);

  Stream stream(text);
  Outcome expected = Outcome::kText;
  try {
    for (int s = 0; s < count; ++s) {
      const bool branch = kinds[s] & 1;
      const std::size_t length = (kinds[s] & 2) ? 80 : 30;
      if (kinds[s] & 4) {
        const std::string want = copied(stream, length);
        expected = Outcome::kBranch;
        textio::copy_lines(n, textio::kOutput, length);
        textio::flush(textio::kOutput);
        const std::string got = output.contents();
        if (got != want) fuzz::mismatch("lines copied", want, got);
        break;
      }
      std::string want;
      if (kinds[s] & 8) {
        constexpr std::size_t kCapacity = 40, kField = 30;
        expected = model_whole(stream, kCapacity, kField, want);
        std::unique_ptr<char[]> line(new char[kCapacity]);
        const std::size_t length_read =
            textio::read_whole_line(n, line.get(), kCapacity, kField);
        if (expected != Outcome::kText) {
          fuzz::mismatch("whole line " + std::to_string(s + 1), name(expected),
                         name(Outcome::kText));
        }
        std::string got(line.get(), length_read);
        if (got != want) {
          fuzz::mismatch("text of whole line " + std::to_string(s + 1), want,
                         got);
        }
        continue;
      }
      expected = model(stream, branch, length, want);
      // Exactly the field's bytes, so that a write past it is caught.
      std::unique_ptr<char[]> field(new char[length]);
      Outcome actual = Outcome::kText;
      if (branch) {
        if (!textio::read_line_or_end(n, field.get(), length)) {
          actual = Outcome::kBranch;
        }
      } else {
        textio::read_line(n, field.get(), length);
      }
      if (actual != expected) {
        fuzz::mismatch("line read " + std::to_string(s + 1), name(expected),
                       name(actual));
      }
      if (actual == Outcome::kBranch) break;  // the field is not to be used
      std::string got(field.get(), length);
      if (got != want) {
        fuzz::mismatch("field of line read " + std::to_string(s + 1), want,
                       got);
      }
    }
  } catch (const fuzz::Abandoned&) {
    if (expected != Outcome::kFailsAtStart &&
        expected != Outcome::kFailsInField) {
      fuzz::mismatch("a line read failed", name(expected), "failure");
    }
    const std::string got = errors.contents();
    if (got != report(expected, n)) {
      fuzz::mismatch("failure report of a line read", report(expected, n), got);
    }
  }
  fuzz::release_units();
  if (fuzz::lowest_free_descriptor() != free_before) {
    fuzz::mismatch("a descriptor was left open", "none", "one");
  }
  return 0;
}
