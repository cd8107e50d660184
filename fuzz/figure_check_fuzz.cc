// The figure check of zarn-check --figure on arbitrary text, held to a
// model of how TeX reads that text.
//
// Input: the figure file's text. A text the check takes is read by the
// model as TeX reads a file (default category codes, ^^ notation replaced
// as TeX replaces it, a comment to the end of the line), apart from the
// line styles' macros, which must stand in it whole as zarn-fit writes them:
// it must give only the control sequences of zarn-fit's picture commands,
// its styles and those that a text may hold, no parameter or alignment
// character, every \input followed by a plain .tex name without ~; its
// local copy must be taken again with the same box and its inputs named
// ./picture-K.tex.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "figure/figure_check.h"
#include "figure/file_name.h"
#include "figure/line_styles.h"
#include "figure/text_check.h"
#include "harness.h"

namespace {

// The control words of the picture commands zarn-fit writes, and of the
// curves' styles, which the macros define or LaTeX has.
const char* const kCommands[] = {
    "setlength",  "unitlength", "begin",      "end",        "put",
    "line",       "vector",     "circle",     "makebox",    "input",
    "begingroup", "endgroup",   "qbezier",    "thicklines", "color",
    "zarndashed", "zarndotted", "zarndashdot"};

bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool hex_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hex_value(unsigned char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// One line as TeX's input sees it: trailing blanks dropped, then ^^
// notation replaced wherever it stands, again after a replacement (TeX
// reads ^^5e^5e as ^^ again).
std::string as_tex_reads(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::size_t i = 0;
  while (i + 2 < line.size()) {
    if (line[i] != '^' || line[i + 1] != '^') {
      ++i;
      continue;
    }
    const auto at = [&](std::size_t k) {
      return static_cast<unsigned char>(line[k]);
    };
    if (i + 3 < line.size() && hex_digit(at(i + 2)) && hex_digit(at(i + 3))) {
      const int code = hex_value(at(i + 2)) * 16 + hex_value(at(i + 3));
      line.replace(i, 4, 1, static_cast<char>(code));
    } else if (at(i + 2) < 128) {
      const int c = at(i + 2);
      line.replace(i, 3, 1, static_cast<char>(c < 64 ? c + 64 : c - 64));
    } else {
      ++i;
      continue;
    }
    if (i > 0) --i;  // the new character may end a ^^ of its own
  }
  return line;
}

bool allowed(const std::string& name) {
  for (const char* c : kCommands) {
    if (name == c) return true;
  }
  return figure::typesetting_command(name);
}

// The tokens of an accepted text, as far as they matter: each control
// sequence's name must be allowed, each \input's argument a plain name.
void hold_to_model(std::string_view text) {
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string line =
        as_tex_reads(std::string(text.substr(at, end - at)));
    at = end + 1;
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    for (std::size_t i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == '%') break;  // TeX reads no further
      if (c == '#' || c == '&') {
        fuzz::mismatch("no parameter or alignment character", "", where + line);
      }
      if (c < 0x20 || c == 0x7F) {
        fuzz::mismatch("no control character", "", where + line);
      }
      if (c != '\\') continue;
      std::size_t j = i + 1;
      while (j < line.size() &&
             is_letter(static_cast<unsigned char>(line[j]))) {
        ++j;
      }
      if (j == i + 1 && j < line.size()) ++j;  // a control symbol
      const std::string name = line.substr(i + 1, j - i - 1);
      if (!allowed(name)) {
        fuzz::mismatch("only the figure's commands", "", where + "\\" + name);
      }
      if (name == "input") {
        const std::size_t close = line.find('}', j);
        const std::string arg = close == std::string::npos || line[j] != '{'
                                    ? std::string()
                                    : line.substr(j + 1, close - j - 1);
        if (figure::name_fault(arg) != figure::NameFault::kNone ||
            arg.find('~') != std::string::npos) {
          fuzz::mismatch("\\input of a plain name", "", where + line);
        }
      }
      i = j - 1;
    }
  }
}

}  // namespace

// The text without the line styles' macros, which stand in it whole or not
// at all.
std::string without_macros(std::string_view text) {
  const std::string& macros = figure::pattern_macros();
  std::string rest(text);
  const std::size_t at = rest.find(macros.substr(0, macros.find('\n')));
  if (at == std::string::npos) return rest;
  if (rest.compare(at, macros.size(), macros) != 0) {
    fuzz::mismatch("the styles' macros whole", macros, rest.substr(at));
  }
  return rest.erase(at, macros.size());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  figure::CheckedFigure f;
  figure::FigureFault fault;
  if (!figure::check_figure(text, f, fault)) {
    if (fault.line < 1 || fault.reason.empty() ||
        fault.reason.find('\n') != std::string::npos) {
      fuzz::mismatch("a fault on a line, with its reason", "",
                     std::to_string(fault.line) + ": " + fault.reason);
    }
    return 0;
  }
  hold_to_model(without_macros(text));
  if (f.pictures.empty() || f.width <= 0 || f.height <= 0 ||
      f.unitlength.sp <= 0) {
    fuzz::mismatch("a figure with a box, a unit and a picture", "", "");
  }
  figure::CheckedFigure again;
  if (!figure::check_figure(f.local_text, again, fault) ||
      again.width != f.width || again.height != f.height || again.x0 != f.x0 ||
      again.y0 != f.y0 || again.unitlength.sp != f.unitlength.sp ||
      again.pictures.size() != f.pictures.size()) {
    fuzz::mismatch("the local copy taken as the figure", "", f.local_text);
  }
  for (std::size_t k = 0; k < again.pictures.size(); ++k) {
    if (again.pictures[k] != "picture-" + std::to_string(k + 1) + ".tex") {
      fuzz::mismatch("the local copy's inputs", "picture-K.tex",
                     again.pictures[k]);
    }
  }
  return 0;
}
