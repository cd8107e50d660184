#include "figure/text_width.h"

#include "textio/chars.h"

namespace figure {
namespace {

// The medium spaces on both sides of a binary operator: 2 x 4 mu.
constexpr double kOperatorSpace = 8.0 / 18;

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

double char_em(char c) {
  switch (c) {
    case 'i':
    case 'l':
    case 'j':
    case 't':
    case 'f':
    case 'r':
    case '.':
    case ',':
    case ':':
    case ';':
    case '!':
    case '\'':
    case '`':
    case '(':
    case ')':
    case '[':
    case ']':
    case '/':
    case '-':
      return 0.3;
    case ' ':
      return 0.33;
    case 'm':
    case 'w':
      return 0.8;
    case '%':
    case '#':
    case '&':
    case '@':
      return 0.85;
    case 'M':
    case 'W':
      return 1.05;
    default:
      return (c >= 'A' && c <= 'Z') ? 0.8 : 0.55;
  }
}

}  // namespace

double number_em(std::string_view number) {
  if (number.empty() || number.front() != '$') {
    // A date's label, in text mode: digits a half em, as in math.
    double em = 0.0;
    for (char c : number) {
      em += textio::is_digit(c) ? 0.5
            : c == '-'          ? 0.34
            : c == ':'          ? 0.28
                                : char_em(c);
    }
    return em;
  }
  double em = 0.0;
  double size = 1.0;
  bool after_operand = false;  // a sign or \times here is a binary operator
  for (std::size_t i = 0; i < number.size(); ++i) {
    char c = number[i];
    const bool binary = after_operand;
    after_operand = false;
    if (c == '\\') {  // \times, the only control sequence written
      while (i + 1 < number.size() && letter(number[i + 1])) ++i;
      em += (0.78 + (binary ? kOperatorSpace : 0.0)) * size;
    } else if (c == '^') {
      size = 0.8;  // a seven-point superscript's glyphs, at ten points
      em += 0.05;  // the space after a script
    } else if (c == '}') {
      size = 1.0;
      after_operand = true;
    } else if (textio::is_digit(c)) {
      em += 0.5 * size;
      after_operand = true;
    } else if (c == '.') {
      em += 0.28 * size;
      after_operand = true;
    } else if (c == '-' || c == '+') {
      em += (0.78 + (binary ? kOperatorSpace : 0.0)) * size;
    }
  }
  return em;
}

double label_em(std::string_view label) {
  double em = 0.0;
  for (std::size_t i = 0; i < label.size(); ++i) {
    char c = label[i];
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') {
      std::size_t j = i + 1;
      while (j < label.size() && letter(label[j])) ++j;
      // \_ and the like: the escaped character; \name: one glyph.
      if (j == i + 1 && j < label.size()) {
        em += char_em(label[j]);
        i = j;
      } else {
        // A backslash that ends the label also lands here and counts as one glyph.
        em += 0.8;
        // j is the first character after the name, and the loop's own increment brings i there.
        i = j - 1;
      }
    } else if (c == '{' || c == '}' || c == '$' || c == '^' || c == '_') {
      continue;
    } else if (u >= 0x80) {
      // Counting lead bytes alone gives a two-byte letter one width, not two.
      if ((u & 0xC0) != 0x80) em += 0.55;  // a lead byte, not a continuation
    } else {
      em += char_em(c);
    }
  }
  return em;
}

}  // namespace figure
