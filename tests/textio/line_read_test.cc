#include "textio/line_read.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/free_form.h"
#include "textio/statement.h"
#include "textio/units.h"

namespace {

using namespace std::string_literals;
using textio::unit;

// Connects unit n to a fresh file that holds `text`.
void feed(int n, const std::string& text) {
  textio::Unit& u = unit(n);
  if (u.connected() && u.fd() > 2) u.close();
  u.connect(testing_support::fd_with(text), nullptr, textio::Access::kRead);
}

// A field of `length` characters with a guard byte after it.
struct Field {
  explicit Field(std::size_t n) : length(n), bytes(n + 1, '#') {}
  std::string text() const { return std::string(bytes.data(), length); }
  bool guard_intact() const { return bytes[length] == '#'; }
  std::size_t length;
  std::vector<char> bytes;
};

std::string padded(const std::string& s, std::size_t length) {
  return s + std::string(length - s.size(), ' ');
}

std::string report(const std::string& first,
                   const std::string& unit_line = "unit 5 \\(unnamed\\)") {
  return "^" + first + "\napparent state: " + unit_line +
         "\nlast format: \\(a\\)\n"
         "lately reading sequential formatted external IO\n$";
}

class LineReadDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    unit(textio::kStderr).connect(2, nullptr, textio::Access::kWrite);
  }
};

struct NameCase {
  std::string reply;
  std::string expected;  // before its blanks
};

TEST(LineReadTest, ThirtyCharacterNames) {
  const std::string long_reply = "abcdefghijklmnopqrstuvwxyz0123456789";
  const NameCase cases[] = {
      {"data.txt\n", "data.txt"},
      {long_reply.substr(0, 35) + "\n", long_reply.substr(0, 30)},
      {"\n", ""},
      {"a\tb\n", "a\tb"},
      {"  lead\n", "  lead"},
      {"data.txt\r\n", "data.txt"},
      {"a\rb\n", "a\rb"},  // a carriage return inside the line is kept
      {long_reply.substr(0, 29) + "\r\n", long_reply.substr(0, 29)},
      {long_reply.substr(0, 30) + "\r\n", long_reply.substr(0, 30)},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.reply);
    feed(5, c.reply + "next\n");
    Field name(30);
    textio::read_line(5, name.bytes.data(), name.length);
    EXPECT_EQ(padded(c.expected, 30), name.text());
    EXPECT_TRUE(name.guard_intact());
    Field next(30);
    textio::read_line(5, next.bytes.data(), next.length);
    EXPECT_EQ(padded("next", 30), next.text());
  }
}

// A line read whole: its text without trailing blanks, cut at the capacity
// (here 12 characters) only when the text itself is longer.
TEST(LineReadTest, WholeLines) {
  const NameCase cases[] = {
      {"data.txt   \n", "data.txt"},
      {"0123456789ab\n", "0123456789ab"},
      {"0123456789abc\n", "0123456789ab"},
      {"0123456789  \n", "0123456789"},
      {"0123456789     \n", "0123456789"},
      {"0123456789   x\n", "0123456789  "},
      {"\n", ""},
      {"  lead\tb \n", "  lead\tb"},
      {"a\rb  \r\n", "a\rb"},
      {"nul\0byte\n"s, "nul\0byte"s},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.reply);
    feed(5, c.reply + "next\n");
    Field name(12);
    EXPECT_EQ(c.expected.size(),
              textio::read_whole_line(5, name.bytes.data(), name.length, 3));
    EXPECT_EQ(c.expected, name.text().substr(0, c.expected.size()));
    EXPECT_TRUE(name.guard_intact());
    EXPECT_EQ(nullptr, textio::statement().layout);
    Field next(30);
    textio::read_line(5, next.bytes.data(), next.length);
    EXPECT_EQ(padded("next", 30), next.text());
  }
  // The stream's end after `field` characters ends the line.
  feed(5, "abcd");
  char text[12];
  EXPECT_EQ(4u, textio::read_whole_line(5, text, sizeof text, 4));
  EXPECT_EQ("abcd", std::string(text, 4));
  EXPECT_TRUE(unit(5).at_end());
}

// Text cut at the field's end stands although the stream ends after it; the
// at-end flag is set.
TEST(LineReadTest, LastLineWithoutLineEndBeyondTheField) {
  feed(5, std::string(35, 'x'));
  Field name(30);
  textio::read_line(5, name.bytes.data(), name.length);
  EXPECT_EQ(std::string(30, 'x'), name.text());
  EXPECT_TRUE(unit(5).at_end());
}

TEST(LineReadTest, StatementRecordDescribesTheReadUntilItEnds) {
  textio::statement() = {textio::kOutput, textio::kListIo, true};
  feed(5, "a\n");
  Field name(30);
  textio::read_line(5, name.bytes.data(), name.length);
  EXPECT_EQ(5, textio::statement().unit);
  EXPECT_EQ(nullptr, textio::statement().layout);
  EXPECT_FALSE(textio::statement().writing);
}

// A free-form read takes its line end with it: the next line read gets the
// following line.
TEST(LineReadTest, FollowsAFreeFormReadOnTheNextLine) {
  feed(5, "5 6\nname\n");
  std::int32_t item = 0;
  textio::read(5, item);
  Field name(30);
  textio::read_line(5, name.bytes.data(), name.length);
  EXPECT_EQ(padded("name", 30), name.text());
}

struct FailureCase {
  std::string input;
  int reads;  // line reads until the failing one, included
  const char* first_line;
};

// A whole-line read fails as a line read of 30 characters does: within the
// first 30 characters; a line of 30 or more ends at the stream's end, and
// the next read fails at its start.
TEST_F(LineReadDeathTest, EndOfInput) {
  const FailureCase cases[] = {
      {"", 1, "fmt: end of file"},
      {"data.txt", 1, "fmt: end of file"},
      {std::string(29, 'x'), 1, "fmt: end of file"},
      {"a\n", 2, "fmt: end of file"},
      {std::string(35, 'x'), 2, "read start: end of file"},
      {std::string(30, 'x'), 2, "read start: end of file"},
  };
  for (bool whole : {false, true}) {
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(testing::Message() << whole << " " << c.input);
      EXPECT_EXIT(
          {
            feed(5, c.input);
            char name[100];
            for (int k = 0; k < c.reads; ++k) {
              if (whole) {
                textio::read_whole_line(5, name, sizeof name, 30);
              } else {
                textio::read_line(5, name, 30);
              }
            }
          },
          testing::KilledBySignal(SIGABRT), report(c.first_line));
    }
  }
}

struct MarkerCase {
  std::string text;
  std::vector<std::string> lines;  // what the reads give before the end
};

// The marker-file copy: 80 characters a line, the end of the file taken as
// the end of the copy, also when the last line lacks its line end.
TEST(LineReadTest, EightyCharacterLinesWithEndBranch) {
  const std::string full(80, 'm');
  const MarkerCase cases[] = {
      {"line1\nline2\n", {"line1", "line2"}},
      {"line1\nline2", {"line1"}},
      {"a\n\n", {"a", ""}},
      {"ab  \r\nc\n", {"ab  ", "c"}},
      {full + "\n", {full}},
      {full + "xyz\nd\n", {full, "d"}},
      {full, {}},
      {full + "xyz", {}},
      {"", {}},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.text);
    feed(textio::kMarker, c.text);
    std::vector<std::string> lines;
    std::vector<std::size_t> texts;  // the characters that came from a line
    Field line(80);
    std::size_t text = 0;
    while (textio::read_line_or_end(textio::kMarker, line.bytes.data(),
                                    line.length, text)) {
      lines.push_back(line.text());
      texts.push_back(text);
      ASSERT_LE(lines.size(), c.lines.size());
    }
    EXPECT_TRUE(line.guard_intact());
    std::vector<std::string> expected;
    std::vector<std::size_t> expected_texts;
    for (const std::string& s : c.lines) {
      expected.push_back(padded(s, 80));
      expected_texts.push_back(s.size());
    }
    EXPECT_EQ(expected, lines);
    EXPECT_EQ(expected_texts, texts);
    EXPECT_TRUE(unit(textio::kMarker).at_end());
    EXPECT_EQ(nullptr, textio::statement().layout);
  }
}

TEST(LineReadTest, EndBranchAlsoCoversAReadStartedAtTheEnd) {
  unit(textio::kMarker)
      .connect(testing_support::fd_with("line1"), "zarn88.txt",
               textio::Access::kReadWrite);
  char line[80];
  while (textio::read_line_or_end(textio::kMarker, line, 80)) {
  }
  ASSERT_TRUE(unit(textio::kMarker).at_end());
  EXPECT_FALSE(textio::read_line_or_end(textio::kMarker, line, 80));
  EXPECT_EQ(nullptr, textio::statement().layout);
  unit(textio::kMarker).close();
}

TEST_F(LineReadDeathTest, UnitThatCannotReadFailsAtStart) {
  EXPECT_EXIT(
      {
        unit(textio::kOutput)
            .connect(open("/dev/null", O_WRONLY), "out.tex",
                     textio::Access::kWrite);
        unit(textio::kOutput).begin_write();
        char line[80];
        textio::read_line(textio::kOutput, line, 80);
      },
      testing::KilledBySignal(SIGABRT),
      report("read start: can't read file", "unit 2 named out.tex"));
}

TEST_F(LineReadDeathTest, StreamErrorIsReportedWithItsSystemText) {
  EXPECT_EXIT(
      {
        unit(5).connect(open("/dev/null", O_WRONLY), nullptr,
                        textio::Access::kRead);
        char name[30];
        textio::read_line(5, name, 30);
      },
      testing::KilledBySignal(SIGABRT),
      report(std::string("fmt: ") + std::strerror(EBADF)));
}

// The lines a line read gives, field by field, for a text that ends with a
// line end: a carriage return just before a line feed belongs to the line
// end, every other character is kept, long lines are cut.
std::vector<std::string> expected_lines(const std::string& text,
                                        std::size_t length) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos;
       start = lf + 1, lf = text.find('\n', start)) {
    std::string line = text.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(std::min(line.size(), length));
    lines.push_back(padded(line, length));
  }
  return lines;
}

// Lines are taken from the unit's buffer in bulk; whatever stops a bulk copy
// (line feed, carriage return, end of the field, end of the buffer) must come
// out as it does one character at a time. Each tail is placed so that it
// starts a few bytes either side of the first buffer refill.
TEST(LineReadTest, LinesAcrossBufferRefills) {
  const std::string tails[] = {
      "\r\nnext\n",
      "ab\r\ncd\r\n",
      "\rq\r\r\n\n",
      std::string(200, 'L') + "\r\n" + std::string(79, 'k') + "\r\n",
      "tab\there\n\n\nend\n",
  };
  const std::size_t refill = textio::Unit::kInputSize;
  for (std::size_t length : {std::size_t{30}, std::size_t{80}}) {
    for (const std::string& tail : tails) {
      for (std::size_t at = refill - 4; at <= refill + 4; ++at) {
        SCOPED_TRACE(testing::Message() << length << " " << at << " " << tail);
        std::string text;
        while (text.size() + 100 < at) text += std::string(99, 'f') + "\n";
        text += std::string(at - text.size() - 1, 'g') + "\n";
        text += tail;
        feed(textio::kMarker, text);
        std::vector<std::string> lines;
        Field line(length);
        while (textio::read_line_or_end(textio::kMarker, line.bytes.data(),
                                        line.length)) {
          lines.push_back(line.text());
        }
        EXPECT_TRUE(line.guard_intact());
        EXPECT_EQ(expected_lines(text, length), lines);
      }
    }
  }
}

}  // namespace
