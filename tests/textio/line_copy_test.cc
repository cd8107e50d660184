#include "textio/line_copy.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "scratch.h"
#include "textio/blanks.h"
#include "textio/layout.h"
#include "textio/line_read.h"
#include "textio/statement.h"
#include "textio/units.h"
#include "textio/write.h"

namespace {

using textio::kMarker;
using textio::kOutput;
using textio::unit;

const textio::Layout kText("(a)");

// What a copy left behind: the output file before and after its unit is
// flushed (so that the points where the copy handed bytes to the file are
// compared too), and the state of the statement record and the input.
struct Outcome {
  std::string flushed_during;
  std::string whole;
  int unit;
  const char* layout;
  bool writing;
  bool input_at_end;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.flushed_during == b.flushed_during && a.whole == b.whole &&
         a.unit == b.unit && a.layout == b.layout && a.writing == b.writing &&
         a.input_at_end == b.input_at_end;
}

// Copies `input` from the marker unit to the output unit, behind `before`
// written first, either with copy_lines or with the statements it stands
// for.
Outcome copy(const std::string& before, const std::string& input,
             std::size_t length, bool with_copy_lines) {
  const int out = testing_support::empty_fd();
  unit(kOutput).connect(out, "out.tex", textio::Access::kReadWrite);
  unit(kMarker).connect(testing_support::fd_with(input), "zarn88.txt",
                        textio::Access::kReadWrite);
  if (!before.empty()) textio::write(kOutput, kText, before);
  if (with_copy_lines) {
    textio::copy_lines(kMarker, kOutput, length);
  } else {
    std::vector<char> line(length);
    std::size_t text = 0;
    while (textio::read_line_or_end(kMarker, line.data(), length, text)) {
      textio::write(kOutput, kText,
                    textio::without_trailing_blanks(line.data(), text));
    }
  }
  const textio::StatementRecord st = textio::statement();
  Outcome o{testing_support::contents(out), "", st.unit, st.layout, st.writing,
            unit(kMarker).at_end()};
  unit(kOutput).flush();
  o.whole = testing_support::contents(out);
  unit(kOutput).close();
  unit(kMarker).close();
  return o;
}

void expect_same_as_statements(const std::string& before,
                               const std::string& input, std::size_t length) {
  const Outcome expected = copy(before, input, length, false);
  const Outcome got = copy(before, input, length, true);
  EXPECT_EQ(expected.whole, got.whole);
  EXPECT_EQ(expected.flushed_during.size(), got.flushed_during.size());
  EXPECT_TRUE(expected == got);
}

TEST(LineCopyTest, DoesWhatTheReadAndWriteStatementsDo) {
  const std::string full(80, 'm');
  const std::string cases[] = {
      "",
      "\n",
      "a\nb\n",
      "a\nb",  // the last line without its line end is not copied
      "trailing   \n\n  lead\n",
      "cr lf\r\nlone\rcr\n\r\n",
      "tab\t \n",
      std::string("nul\0byte\n", 9),
      // Lines of one length, as a marker file's, and what ends such a run.
      "abc\nabd\nab \nabc\nabc\n",
      "abc\nabc\na\nb\nabc\nabc\nab\r\nabc\n",
      "abcd\na \nb\nabcd\n",
      "\n\n\n \n\n",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    expect_same_as_statements("", c, 80);
  }
  const std::string nul("a\0b  \nc\n", 8);
  const std::string long_lines[] = {
      nul,
      full + "\n" + full + "x\n" + full + "  \n" + full,
      "short\n" + full + full + "\ncut\n",
  };
  for (const std::string& c : long_lines) {
    SCOPED_TRACE(c);
    expect_same_as_statements("", c, 80);
    expect_same_as_statements("", c, 5);
  }
}

// Lines across the end of the input buffer, and output that fills the
// output buffer at every possible place: many random files, every third
// without a carriage return, so that most of its lines go over in pieces.
TEST(LineCopyTest, AgreesOnRandomFilesAcrossBothBuffers) {
  std::mt19937 random(20261222);
  const char alphabet[] = {'a', 'b', ' ', ' ', '\t', '0', '\\', '\r'};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const unsigned letters = round % 3 == 0 ? 7 : 8;
    std::string input;
    const std::size_t target =
        round % 4 == 0 ? 3 * textio::Unit::kBufferSize : random() % 4000;
    while (input.size() < target) {
      // Every fifth file's lines have one length, mostly.
      const std::size_t n = round % 5 == 1 && random() % 16 != 0
                                ? 36
                                : random() % (round % 2 == 0 ? 40 : 120);
      for (std::size_t k = 0; k < n; ++k) {
        input += alphabet[random() % letters];
      }
      input += '\n';
    }
    if (random() % 2 == 0) input += "no line end";
    // Output already in the buffer, so that it fills at other places.
    const std::string before(random() % textio::Unit::kBufferSize, 'p');
    expect_same_as_statements(before, input, 80);
  }
}

}  // namespace
