// The placement of the run that wrote a picture: from the options, the
// replies file or the picture's settings comment.
#pragma once

#include <string>

#include "check/options.h"
#include "check/replies.h"
#include "picture/placement.h"
#include "tex/picture_file.h"

namespace check {

/// Each value from its option, else from the replies (when `replies` is not
/// null), else from the settings comment; `placement` says which came from
/// where. Returns the empty string, or what is missing where the comment
/// shows asterisks and nothing else gives the value.
std::string resolve_placement(const Options& o, const Replies* replies,
                              const tex::Picture& p,
                              picture::Settings& settings,
                              std::string& placement);

}  // namespace check
