// The names of zarn-fit's files, as TeX's \input and a shell take them.
#pragma once

#include <string_view>

namespace figure {

/// What is wrong with a path as the name of zarn-fit's files.
enum class NameFault {
  kNone,
  kCharacters,  // empty, a character but letters, digits and ._+-/, or the
                // path or its last part starts with '-'
  kNoName,      // its last part is empty: "out/"
  kHidden,      // its last part starts with '.': ".", "..", "out/.x"
};

///   name_fault("out/fit") -> kNone;  name_fault("my fig") -> kCharacters
///   name_fault("a~b") -> kCharacters;  name_fault("out/..") -> kHidden
NameFault name_fault(std::string_view path);

/// The last part of a path: base_name("out/fit.tex") -> "fit.tex".
std::string_view base_name(std::string_view path);

}  // namespace figure
