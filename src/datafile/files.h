// The files of a run: the data read whole, the point file written whole.
#pragma once

#include <string>
#include <string_view>

namespace datafile {

/// Reads the whole file at `path`, or standard input for "-"; false, with
/// "cannot read PATH: reason" in `error`, when it cannot be opened or read.
bool read_input(const std::string& path, std::string& text, std::string& error);

/// Writes `text` whole to standard output; false, with a message in `error`,
/// when the write fails.
bool write_stdout(std::string_view text, std::string& error);

/// Replaces the file at `path` (or the file a symbolic link there points to)
/// by `text`: writes a new file beside it, with the mode of the old one or
/// 0666 less the umask, and renames it over the old one. False, with
/// "cannot write PATH: reason" in `error` and the old file as it was, when
/// any step fails.
bool replace_file(const std::string& path, std::string_view text,
                  std::string& error);

/// True when both paths name one existing file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace datafile
