#include "textio/layout.h"

#include <signal.h>

#include <string>

#include "gtest/gtest.h"

namespace {

using Kind = textio::LayoutItem::Kind;

// The parsed items in the layout notation, blank-separated, with "^" before
// the item where reversion restarts. Group items are checked to point at
// each other.
std::string describe(const textio::Layout& layout) {
  const auto& items = layout.items();
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const textio::LayoutItem& it = items[i];
    if (!out.empty()) out += ' ';
    if (i == layout.reversion()) out += '^';
    std::string r = it.count == 1 ? "" : std::to_string(it.count);
    std::string w = std::to_string(it.width);
    std::string d = std::to_string(it.decimals);
    switch (it.kind) {
      case Kind::kLiteral:
        out += "'" + std::string(it.literal) + "'";
        break;
      case Kind::kSkip:
        out += std::to_string(it.count) + "X";
        break;
      case Kind::kInteger:
        out += r + "I" + w;
        break;
      case Kind::kFixed:
        out += r + "F" + w + "." + d;
        break;
      case Kind::kExponent:
        out += r + "E" + w + "." + d;
        break;
      case Kind::kCharacter:
        out += r + "A";
        break;
      case Kind::kScale:
        out += std::to_string(it.count) + "P";
        break;
      case Kind::kRecordEnd:
        out += "/";
        break;
      case Kind::kLeaveOpen:
        out += "$";
        break;
      case Kind::kGroupOpen:
        out += r + "(";
        EXPECT_LT(it.match, items.size());
        if (it.match >= items.size()) break;
        EXPECT_EQ(Kind::kGroupClose, items[it.match].kind);
        EXPECT_EQ(i, items[it.match].match);
        break;
      case Kind::kGroupClose:
        out += ")";
        break;
    }
  }
  return out;
}

TEST(LayoutTest, ParsesItemsAndFindsTheReversionPoint) {
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"(I8,' points read')", "^I8 ' points read'"},
      {"('x range',1P,2E15.6,/,'y range',2E15.6)",
       "^'x range' 1P 2E15.6 / 'y range' 2E15.6"},
      {"('% Bezier',8X,'Ax',/,('% ',I6,6F10.4))",
       "'% Bezier' 8X 'Ax' / ^( '% ' I6 6F10.4 )"},
      {"('\\qbezier',3('(',F8.1,',',F8.1,' )'))",
       "'\\qbezier' ^3( '(' F8.1 ',' F8.1 ' )' )"},
      // The last group directly inside the outermost parentheses, not a
      // nested one and not the first.
      {"(I2,2(I3,(I4)),'a',(I5,2(I6)),'b')",
       "I2 2( I3 ( I4 ) ) 'a' ^( I5 2( I6 ) ) 'b'"},
      {"('Select option: ',$)", "^'Select option: ' $"},
      // Letters in either case, blanks between items, blanks kept inside
      // literals together with commas and parentheses.
      {"(a)", "^A"},
      {" ( 2x , i3 ,1p, e15.6 ,f9.2 ) ", "^2X I3 1P E15.6 F9.2"},
      {"(' a, (b) ',A)", "^' a, (b) ' A"},
      // Doubled apostrophes stand for one.
      {"('it''s',A)", "^'it's' A"},
      {"('''',' ''x'' ')", "^''' ' 'x' '"},
      {"('',I2)", "^'' I2"},
      {"()", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    textio::Layout layout(c.text);
    EXPECT_EQ(c.text, layout.text());  // the same pointer, not a copy
    EXPECT_EQ(c.items, describe(layout));
  }
}

TEST(LayoutDeathTest, MalformedLayoutAborts) {
  const char* const cases[] = {
      "I8",
      "(I8",
      "(I8))",
      "(I8,)",
      "(,I8)",
      "(I8 I8)",
      "(I)",
      "(I0)",
      "(0I3)",
      "(F8)",
      "(F8.)",
      "(E15)",
      "(X)",
      "(0X)",
      "(A8)",
      "(Q)",
      "('abc)",
      "(2/)",
      "(0(I2))",
      "(F9.100)",
      "(I99999)",
      // Passes too long to unroll: too many fields, too much text, too many
      // items met.
      "(32767(32767I1))",
      "(32767(32767('abc')))",
      "(32767(32767(1X)))",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EXIT(textio::Layout layout(c), testing::KilledBySignal(SIGABRT), "");
  }
}

// Groups nested `depth` deep inside the outermost parentheses.
std::string nested(int depth) {
  std::size_t n = static_cast<std::size_t>(depth) + 1;
  return std::string(n, '(') + "I1" + std::string(n, ')');
}

TEST(LayoutTest, GroupsNestToTheMostDepth) {
  std::string text = nested(textio::Layout::kMaxDepth);
  textio::Layout layout(text.c_str());
  EXPECT_EQ(2u * textio::Layout::kMaxDepth + 1, layout.items().size());
}

TEST(LayoutDeathTest, DeeperNestingAborts) {
  std::string text = nested(textio::Layout::kMaxDepth + 1);
  EXPECT_EXIT(textio::Layout layout(text.c_str()),
              testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
