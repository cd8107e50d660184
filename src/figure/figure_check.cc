#include "figure/figure_check.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "figure/file_name.h"
#include "figure/line_styles.h"
#include "figure/tex_chars.h"
#include "figure/text_check.h"
#include "textio/chars.h"

namespace figure {
namespace {

using textio::is_digit;

// A line's place in a figure: the unit length first, then the picture's
// beginning, drawing commands and inputs in any order, and its end last.
enum class Kind {
  kUnitLength,
  kBegin,
  kDraw,
  kInput,
  kGroupBegin,
  kGroupEnd,
  kEnd
};

// The forms of the lines zarn-fit writes (fit/figure.cc, figure/axes.cc,
// figure/marks.cc), one entry a form: literal text, and in it a slot for
// each argument:
//   @L a TeX length, as tex::parse_length reads it: 1mm, 0.5pt
//   @I a whole number                @C a coordinate as figure::coordinate
//                                       writes it: -12.5, 3, 0.25
//   @S the slope of a level or upright \line or \vector: 1,0 0,1 0,-1 -1,0
//   @P a \makebox's position: t, r, tl or b
//   @T a \makebox's text (scan_text) @N a picture file's name (scan_name)
//   @Y a curve's line style and colour, each or both or neither:
//      \zarndashed\color[rgb]{0.8,0.1,0.1} (figure/line_styles.h)
// A new command form of zarn-fit's figures is one more entry here.
struct Form {
  const char* pattern;
  Kind kind;
};
constexpr Form kForms[] = {
    {"\\setlength{\\unitlength}{@L}%", Kind::kUnitLength},
    {"\\begin{picture}(@I,@I)(@I,@I)%", Kind::kBegin},
    {"\\put(@C,@C){\\line(@S){@C}}", Kind::kDraw},
    {"\\put(@C,@C){\\vector(@S){@C}}", Kind::kDraw},
    {"\\put(@C,@C){\\makebox(0,0)[@P]{@T}}", Kind::kDraw},
    {"\\put(@C,@C){\\circle{@C}}", Kind::kDraw},
    {"\\input{@N}%", Kind::kInput},
    {"\\begingroup@Y%", Kind::kGroupBegin},
    {"\\endgroup%", Kind::kGroupEnd},
    {"\\begingroup@Y\\qbezier(@C,@C)(@C,@C)(@C,@C)\\endgroup%", Kind::kDraw},
    {"\\end{picture}%", Kind::kEnd},
};

// The values a slot may take where they are few.
constexpr const char* kSlopes[] = {"1,0", "0,1", "0,-1", "-1,0"};
constexpr const char* kPositions[] = {"t", "r", "tl", "b", "l"};
constexpr const char* kStyleCommands[] = {"\\zarndashed", "\\zarndotted",
                                          "\\zarndashdot", "\\thicklines"};

// A line no longer than this: TeX Live reads lines of up to 200,000 bytes.
constexpr std::size_t kLongestLine = 100000;

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

template <std::size_t N>
bool one_of(std::string_view word, const char* const (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// The digits of a whole number or a coordinate's whole part: 1 to 10, no
// zero before others.
bool scan_whole(std::string_view line, std::size_t& i) {
  const std::size_t start = i;
  while (i < line.size() && is_digit(line[i]) && i - start < 11) ++i;
  const std::size_t n = i - start;
  return n >= 1 && n <= 10 && (n == 1 || line[start] != '0');
}

// -?digits, not -0.
bool scan_integer(std::string_view line, std::size_t& i) {
  const bool minus = i < line.size() && line[i] == '-';
  if (minus) ++i;
  const std::size_t start = i;
  return scan_whole(line, i) &&
         !(minus && line.substr(start, i - start) == "0");
}

// -?digits[.d[d]], the last decimal not 0, not -0.
bool scan_coordinate(std::string_view line, std::size_t& i) {
  const std::size_t start = i;
  const bool minus = i < line.size() && line[i] == '-';
  if (minus) ++i;
  if (!scan_whole(line, i)) return false;
  if (i < line.size() && line[i] == '.') {
    const std::size_t first = ++i;
    while (i < line.size() && is_digit(line[i]) && i - first < 3) ++i;
    if (i == first || i - first > 2 || line[i - 1] == '0') return false;
  }
  return !(minus && line.substr(start, i - start) == "-0");
}

// The text up to the next '}' (left at `i`); false when there is none.
bool scan_to_brace(std::string_view line, std::size_t& i, std::string& value) {
  const std::size_t close = line.find('}', i);
  if (close == std::string_view::npos) return false;
  value = std::string(line.substr(i, close - i));
  i = close;
  return true;
}

// The value of a slot, and what is wrong with it where the slot has words
// of its own for that.
struct Slot {
  std::string value;
  std::string reason;  // with the slot's own words, or empty
};

constexpr const char* kNotACommand = "not a picture command of zarn's figures";

// The slot's value from `i`, which is left after it; false when there is
// none there.
bool scan_slot(char slot, std::string_view line, std::size_t& i, Slot& s) {
  const std::size_t start = i;
  switch (slot) {
    case 'L': {
      if (!scan_to_brace(line, i, s.value)) return false;
      tex::Length l;
      const std::string problem = tex::parse_length(s.value, l);
      if (!problem.empty()) {
        s.reason = "the unit length '" + s.value + "': " + problem;
        return false;
      }
      return true;
    }
    case 'N': {
      if (!scan_to_brace(line, i, s.value)) return false;
      const std::string_view base = base_name(s.value);
      if (name_fault(s.value) != NameFault::kNone || base.size() <= 4 ||
          base.substr(base.size() - 4) != ".tex") {
        s.reason = "'" + s.value +
                   "' is not a plain file name ending in .tex (letters, "
                   "digits and ._+-/, its last part not starting with . or -)";
        return false;
      }
      return true;
    }
    case 'T': {
      s.reason = scan_text(line, i);
      s.value = std::string(line.substr(start, i - start));
      return s.reason.empty();
    }
    case 'I':
      if (!scan_integer(line, i)) return false;
      break;
    case 'C':
      if (!scan_coordinate(line, i)) return false;
      break;
    case 'S':
      for (const char* slope : kSlopes) {
        const std::string_view v(slope);
        if (line.substr(i, v.size()) == v &&
            line.substr(i + v.size(), 1) == ")") {
          i += v.size();
          s.value = slope;
          return true;
        }
      }
      return false;
    case 'Y': {
      for (const char* style : kStyleCommands) {
        const std::string_view v(style);
        if (line.substr(i, v.size()) == v &&
            (i + v.size() == line.size() || !letter(line[i + v.size()]))) {
          i += v.size();
          break;
        }
      }
      for (std::size_t k = 0; k < kColours; ++k) {
        const std::string colour = colour_command(k);
        if (line.substr(i, colour.size()) == colour) {
          i += colour.size();
          break;
        }
      }
      s.value = std::string(line.substr(start, i - start));
      return true;
    }
    case 'P': {
      const std::size_t close = line.find(']', i);
      if (close == std::string_view::npos) return false;
      s.value = std::string(line.substr(i, close - i));
      if (!one_of(s.value, kPositions)) return false;
      i = close;
      return true;
    }
    default:
      return false;
  }
  s.value = std::string(line.substr(start, i - start));
  return true;
}

// How far a line matched a form, and what it found.
struct Match {
  bool whole = false;
  std::size_t reached = 0;  // where it failed
  std::string reason;       // a slot's own words, or empty
  std::vector<std::string> values;
};

Match match(const Form& form, std::string_view line) {
  Match m;
  const std::string_view p(form.pattern);
  std::size_t i = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k] == '@') {
      Slot s;
      const std::size_t before = i;
      if (!scan_slot(p[++k], line, i, s)) {
        m.reached = std::max(i, before);
        m.reason = s.reason;
        return m;
      }
      m.values.push_back(s.value);
    } else if (i < line.size() && line[i] == p[k]) {
      ++i;
    } else {
      m.reached = i;
      return m;
    }
  }
  m.whole = i == line.size();
  m.reached = i;
  return m;
}

// The best match of a line among the forms of the kinds allowed; the
// failure that got furthest when none matches whole.
Match best_match(std::string_view line, const std::vector<Kind>& kinds,
                 Kind& kind) {
  Match best;
  bool any = false;
  for (const Form& form : kForms) {
    if (std::find(kinds.begin(), kinds.end(), form.kind) == kinds.end()) {
      continue;
    }
    Match m = match(form, line);
    if (m.whole) {
      kind = form.kind;
      return m;
    }
    if (!any || m.reached > best.reached ||
        (m.reached == best.reached && best.reason.empty())) {
      best = m;
      any = true;
    }
  }
  return best;
}

// What no line of a figure holds, wherever it stands: "" or what. A byte
// that is not UTF-8 is refused before any slot reads it, so that no reason
// quotes one (a lone 0x9B starts a control sequence on a terminal of
// 8-bit codes).
std::string line_fault(std::string_view line) {
  if (line.size() > kLongestLine) return "a line longer than TeX reads";
  if (line.find("^^") != std::string_view::npos) {
    return "^^, which TeX reads as another character";
  }
  for (std::size_t i = 0; i < line.size();) {
    const Utf8Char u = utf8_char(line.substr(i));
    if (u.length == 0) return "a byte that is not UTF-8";
    if (control_char(u.code)) {
      return "a control character (" + code_name(u.code) + ")";
    }
    i += u.length;
  }
  return "";
}

std::int64_t whole(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

bool check_figure(std::string_view text, CheckedFigure& out,
                  FigureFault& fault) {
  out = CheckedFigure();
  fault = FigureFault();
  int number = 0;
  int head = 0;  // the lines before the unit length: the colour's comment
  bool ended = false;
  bool in_group = false;
  // The styles' macros, held line for line from their first line on.
  const std::string& macros = pattern_macros();
  constexpr std::size_t kNoMacros = std::string::npos;
  std::size_t in_macros = kNoMacros;  // where the next line of them starts
  bool macros_held = false;
  std::size_t at = 0;
  auto refuse = [&](const std::string& reason) {
    fault = {number, reason};
    return false;
  };
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    const std::string wrong = line_fault(line);
    if (!wrong.empty()) return refuse(wrong);
    if (ended) return refuse("text after \\end{picture}");
    const std::string_view first_macro =
        std::string_view(macros).substr(0, macros.find('\n'));
    if (in_macros == kNoMacros && !macros_held && number > head + 2 &&
        line == first_macro) {
      in_macros = 0;
    }
    if (in_macros != kNoMacros) {
      const std::size_t next = macros.find('\n', in_macros);
      if (line !=
          std::string_view(macros).substr(in_macros, next - in_macros)) {
        return refuse("not the macros of zarn-fit's line styles");
      }
      in_macros = next + 1;
      if (in_macros >= macros.size()) {
        in_macros = kNoMacros;
        macros_held = true;
      }
      out.local_text += std::string(line) + "\n";
      continue;
    }
    if (number == 1 &&
        line == std::string_view(kColourComment)
                    .substr(0, std::string_view(kColourComment).size() - 1)) {
      head = 1;
      out.local_text += std::string(line) + "\n";
      continue;
    }
    std::vector<Kind> kinds = {Kind::kDraw, Kind::kInput, Kind::kGroupBegin,
                               Kind::kGroupEnd, Kind::kEnd};
    if (number == head + 1) kinds = {Kind::kUnitLength};
    if (number == head + 2) kinds = {Kind::kBegin};
    Kind kind = Kind::kDraw;
    const Match m = best_match(line, kinds, kind);
    if (!m.whole) {
      if (!m.reason.empty()) return refuse(m.reason);
      if (number == head + 1)
        return refuse("the first line does not set \\unitlength");
      if (number == head + 2)
        return refuse("the second line does not begin the picture");
      return refuse(kNotACommand);
    }
    std::string local(line);
    switch (kind) {
      case Kind::kUnitLength:
        tex::parse_length(m.values[0], out.unitlength);
        break;
      case Kind::kBegin:
        out.width = whole(m.values[0]);
        out.height = whole(m.values[1]);
        out.x0 = whole(m.values[2]);
        out.y0 = whole(m.values[3]);
        if (out.width <= 0 || out.height <= 0) {
          return refuse("the picture has no width or no height");
        }
        break;
      case Kind::kInput:
        out.pictures.emplace_back(base_name(m.values[0]));
        local = "\\input{./picture-" + std::to_string(out.pictures.size()) +
                ".tex}%";
        break;
      case Kind::kEnd:
        if (out.pictures.empty()) {
          return refuse("the picture inputs no picture file");
        }
        if (in_group) return refuse("a \\begingroup that is not ended");
        ended = true;
        break;
      case Kind::kGroupBegin:
        if (in_group) return refuse("a \\begingroup inside another");
        in_group = true;
        break;
      case Kind::kGroupEnd:
        if (!in_group) return refuse("an \\endgroup that ends no group");
        in_group = false;
        break;
      case Kind::kDraw:
        break;
    }
    out.local_text += local + "\n";
  }
  if (!ended) {
    ++number;
    return refuse("the figure does not end the picture");
  }
  return true;
}

}  // namespace figure
