// The one writer of the files the tools make: a regular file is replaced
// whole, a device or a pipe is written in place.
#pragma once

#include <string>
#include <string_view>

namespace tool {

/// Writes `text` as the whole content of `path`, following symbolic links.
/// A regular file (or a new one, also at the end of a dangling link) is
/// written to a temporary file beside it and renamed over it, with the old
/// file's mode less setuid and setgid (a new one gets 0666 less the umask);
/// a character or block device, a FIFO, a socket or a file under /proc is
/// opened and written in place, and one of this process's descriptors
/// (`/dev/stdout`, `/dev/fd/N`) is written at its offset. An existing file is
/// refused when this process could not open it for writing: root may write
/// a file of mode 444, as open(2) lets it. False, with "cannot write PATH:
/// reason" in `error`, no temporary file left and a replaced file as it
/// was, when any step fails. INT, TERM and HUP while the temporary file
/// exists remove it and end the process by that signal. One file at a
/// time: call it once for each file a run writes.
bool write_file(const std::string& path, std::string_view text,
                std::string& error);

/// Writes `text` whole to standard output; false, with "cannot write
/// standard output: reason" in `error`, when the write fails.
bool write_stdout(std::string_view text, std::string& error);

}  // namespace tool
