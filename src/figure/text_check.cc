/*
 * Checks that a text holds only what the table of commands and the character rules allow, and says
 * in words what is wrong. scan goes over the text once, a token at a time, with a stack of open
 * groups that tells whether the token stands in math. The first fault ends the scan, and "" means
 * that none was found. scan_text runs it on a braced text within a longer line and moves the
 * caller's index, text_fault runs it on a text by itself, and typesetting_command asks the table
 * alone.
 */
#include "figure/text_check.h"

#include <vector>

#include "figure/tex_chars.h"

namespace figure {
namespace {

// Where LaTeX typesets a command: else it stops ("Missing $ inserted",
// "Please use \mathaccent for accents in math mode") or warns that the
// command is invalid in math mode and leaves it out or sets it as text.
enum class Where { kText, kMath, kBoth };

// A control sequence a text may hold: it typesets and does nothing else.
// `text_argument`: its argument is typeset in text, in math too.
struct Command {
  const char* name;
  Where where;
  bool text_argument;
};

// scan refuses a name that is not here, so a new entry lets every text use that command. What
// tex_escaped writes, such as \textbackslash and \^, has to stay here and be valid in text for
// escaped text to pass.
constexpr Command kCommands[] = {
    {"times", Where::kMath, false},
    {"cdot", Where::kMath, false},
    {"pm", Where::kMath, false},
    {"mp", Where::kMath, false},
    {"ldots", Where::kBoth, false},
    {"cdots", Where::kMath, false},
    {"dots", Where::kBoth, false},
    {"circ", Where::kMath, false},
    {"prime", Where::kMath, false},
    {"infty", Where::kMath, false},
    {"partial", Where::kMath, false},
    {"leq", Where::kMath, false},
    {"geq", Where::kMath, false},
    {"le", Where::kMath, false},
    {"ge", Where::kMath, false},
    {"neq", Where::kMath, false},
    {"approx", Where::kMath, false},
    {"sim", Where::kMath, false},
    {"propto", Where::kMath, false},
    {"to", Where::kMath, false},
    {"mathrm", Where::kMath, false},
    {"mathit", Where::kMath, false},
    {"mathbf", Where::kMath, false},
    {"textrm", Where::kBoth, true},
    {"textit", Where::kBoth, true},
    {"textbf", Where::kBoth, true},
    {"textsf", Where::kBoth, true},
    {"texttt", Where::kBoth, true},
    {"emph", Where::kBoth, true},
    {"mbox", Where::kBoth, true},
    {"textbackslash", Where::kText, false},
    {"textasciitilde", Where::kText, false},
    {"textasciicircum", Where::kText, false},
    {"textunderscore", Where::kText, false},
    {"textless", Where::kText, false},
    {"textgreater", Where::kText, false},
    {"textbar", Where::kText, false},
    {"log", Where::kMath, false},
    {"ln", Where::kMath, false},
    {"exp", Where::kMath, false},
    {"sin", Where::kMath, false},
    {"cos", Where::kMath, false},
    {"tan", Where::kMath, false},
    {"sqrt", Where::kMath, false},
    {"frac", Where::kMath, false},
    {"quad", Where::kBoth, false},
    {"qquad", Where::kBoth, false},
    {"tiny", Where::kText, false},
    {"scriptsize", Where::kText, false},
    {"footnotesize", Where::kText, false},
    {"small", Where::kText, false},
    {"normalsize", Where::kText, false},
    {"large", Where::kText, false},
    {"Large", Where::kText, false},
    {"alpha", Where::kMath, false},
    {"beta", Where::kMath, false},
    {"gamma", Where::kMath, false},
    {"delta", Where::kMath, false},
    {"epsilon", Where::kMath, false},
    {"varepsilon", Where::kMath, false},
    {"zeta", Where::kMath, false},
    {"eta", Where::kMath, false},
    {"theta", Where::kMath, false},
    {"vartheta", Where::kMath, false},
    {"iota", Where::kMath, false},
    {"kappa", Where::kMath, false},
    {"lambda", Where::kMath, false},
    {"mu", Where::kMath, false},
    {"nu", Where::kMath, false},
    {"xi", Where::kMath, false},
    {"pi", Where::kMath, false},
    {"varpi", Where::kMath, false},
    {"rho", Where::kMath, false},
    {"varrho", Where::kMath, false},
    {"sigma", Where::kMath, false},
    {"varsigma", Where::kMath, false},
    {"tau", Where::kMath, false},
    {"upsilon", Where::kMath, false},
    {"phi", Where::kMath, false},
    {"varphi", Where::kMath, false},
    {"chi", Where::kMath, false},
    {"psi", Where::kMath, false},
    {"omega", Where::kMath, false},
    {"Gamma", Where::kMath, false},
    {"Delta", Where::kMath, false},
    {"Theta", Where::kMath, false},
    {"Lambda", Where::kMath, false},
    {"Xi", Where::kMath, false},
    {"Pi", Where::kMath, false},
    {"Sigma", Where::kMath, false},
    {"Upsilon", Where::kMath, false},
    {"Phi", Where::kMath, false},
    {"Psi", Where::kMath, false},
    {"Omega", Where::kMath, false},
    // Control symbols: escaped specials and spaces anywhere, accents in
    // text.
    {"_", Where::kBoth, false},
    {"%", Where::kBoth, false},
    {"&", Where::kBoth, false},
    {"#", Where::kBoth, false},
    {"$", Where::kBoth, false},
    {"{", Where::kBoth, false},
    {"}", Where::kBoth, false},
    {",", Where::kBoth, false},
    {" ", Where::kBoth, false},
    {";", Where::kBoth, false},
    {"!", Where::kBoth, false},
    {"^", Where::kText, false},
    {"~", Where::kText, false},
    {"'", Where::kText, false},
    {"`", Where::kText, false},
    {"\"", Where::kText, false},
    {"=", Where::kText, false},
    {".", Where::kText, false},
};

// ASCII letters whatever the locale, as they make up a control word: \pi2 is \pi and a 2, but \pix
// is a word of its own, which the table does not hold.
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const Command* command_named(std::string_view name) {
  for (const Command& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// The mode a group of the text is typeset in, and whether a $ opened it.
struct Group {
  bool math = false;
  bool dollar = false;
};

// The text from `i` on, to the '}' that closes it (`whole` false: left at
// `i`) or to its end (`whole` true, where a '}' that closes no group is
// wrong); "" or what is wrong.
std::string scan(std::string_view line, std::size_t& i, bool whole) {
  const std::size_t start = i;
  const std::string too_long =
      "a text longer than " + std::to_string(kLongestText) + " bytes";
  // The innermost group is last, and with none open the mode is text. A brace takes over the mode
  // around it and a $ opens math: {$a$} is a text group with a math group inside.
  std::vector<Group> groups;
  // The control word whose argument the next token is, typeset in text.
  const Command* taking = nullptr;
  while (i < line.size()) {
    if (i - start > kLongestText) return too_long;
    const char c = line[i];
    // The pair is looked for after a backslash too: the branch for control symbols would otherwise
    // take \^ as an accent and leave a single ^ behind, hiding the pair.
    if ((c == '^' || c == '\\') &&
        line.compare(i + (c == '\\' ? 1 : 0), 2, "^^") == 0) {
      return "^^, which TeX reads as another character";
    }
    // A pending argument is in text even within math: in $x\textrm{ a}$ the brace group opens with
    // math false, and once it is popped the mode of the $ group counts again.
    const bool math =
        taking == nullptr && !groups.empty() && groups.back().math;
    // Cleared before the token is handled, so that one token at most is the argument: a group in
    // braces or a single character.
    const Command* argument_of = taking;
    taking = nullptr;
    if (c == '{') {
      groups.push_back({math, false});
      ++i;
    } else if (c == '}') {
      if (argument_of != nullptr) {
        return "\\" + std::string(argument_of->name) +
               " without its argument in a text";
      }
      if (groups.empty()) {
        // In a whole text no brace of a caller is open, so this one is stray; otherwise it is the
        // caller's own, and i stays on it.
        if (whole) return "a } that closes no { in a text";
        return i - start > kLongestText ? too_long : "";
      }
      if (groups.back().dollar) return "a $ that is not closed in a text";
      groups.pop_back();
      ++i;
    } else if (c == '$') {
      if (argument_of != nullptr) {
        return "a $ as the argument of \\" + std::string(argument_of->name) +
               " in a text";
      }
      // A $ opens math from text, also in a text argument within math, and closes it only when the
      // innermost group is one that a $ opened: ${a$ is refused.
      if (!math) {
        groups.push_back({true, true});
      } else if (groups.back().dollar) {
        groups.pop_back();
      } else {
        return "a $ inside a group of math in a text";
      }
      ++i;
    } else if (c == '^' || c == '_') {
      if (!math) return std::string(1, c) + " outside math in a text";
      ++i;
    } else if (c == '%' || c == '#' || c == '&') {
      // Bare, these start a comment, a macro parameter or a table column; escaped, they come in
      // through the backslash branch.
      return std::string(1, c) + " in a text";
    } else if (c == '\\') {
      std::size_t j = i + 1;
      while (j < line.size() && letter(line[j])) ++j;
      // No letter follows, so one ASCII character that is not a control character makes the name;
      // a byte of a longer UTF-8 character does not.
      if (j == i + 1 && j < line.size() &&
          static_cast<unsigned char>(line[j]) < 0x80 &&
          !control_char(static_cast<unsigned char>(line[j]))) {
        ++j;  // a control symbol
      }
      if (j == i + 1) {
        if (j < line.size() &&
            control_char(static_cast<unsigned char>(line[j]))) {
          return "a control character (" +
                 code_name(static_cast<unsigned char>(line[j])) + ")";
        }
        return "a \\ before a character that is no control symbol in a text";
      }
      const std::string_view name = line.substr(i + 1, j - i - 1);
      const Command* command = command_named(name);
      if (command == nullptr) return "\\" + std::string(name) + " in a text";
      // The mode is the one at the backslash, so \alpha as the bare argument of \textbf is outside
      // math even between $ signs.
      if (command->where == Where::kMath && !math) {
        return "\\" + std::string(name) + " outside math in a text";
      }
      if (command->where == Where::kText && math) {
        return "\\" + std::string(name) + " in math in a text";
      }
      if (command->text_argument) {
        taking = command;
        // TeX skips the blanks after a control word: its argument follows.
        while (j < line.size() && line[j] == ' ') ++j;
      }
      i = j;
    } else {
      const Utf8Char u = utf8_char(line.substr(i));
      if (u.length == 0) return "a byte that is not UTF-8 in a text";
      if (control_char(u.code)) {
        return "a control character (" + code_name(u.code) + ")";
      }
      if (!set_up_by_default(u.code)) {
        return code_name(u.code) +
               " in a text, which LaTeX does not set up by default";
      }
      if (u.code >= 0x80 && math) {
        return code_name(u.code) + " in math in a text";
      }
      i += u.length;
    }
  }
  if (!groups.empty()) {
    return groups.back().dollar ? "a $ that is not closed in a text"
                                : "a { that is not closed in a text";
  }
  if (taking != nullptr) {
    return "\\" + std::string(taking->name) + " without its argument in a text";
  }
  if (!whole) return "a { that is not closed in a text";
  // The check in the loop runs before each token, so the last token can still overrun: a text of
  // kLongestText + 1 single-byte characters gets past it and is caught here.
  return i - start > kLongestText ? too_long : "";
}

}  // namespace

// i comes in just after the opening { and, when the answer is "", goes out on the } that closes
// it, not past it; after a fault it stands where the scan stopped.
std::string scan_text(std::string_view line, std::size_t& i) {
  return scan(line, i, false);
}

std::string text_fault(std::string_view text) {
  std::size_t i = 0;
  return scan(text, i, true);
}

// True says nothing of the mode: alpha is true here, though scan refuses \alpha outside math.
bool typesetting_command(std::string_view name) {
  return command_named(name) != nullptr;
}

}  // namespace figure
