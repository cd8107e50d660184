// The one writer of the files the tools make: a regular file is replaced
// whole, a device or a pipe is written in place, and the files of one run
// are written all or none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tool {

/// One file of a set that write_files writes together.
struct FileText {
  std::string path;
  std::string_view text;
};

/// Writes each text as the whole content of its path, following symbolic
/// links, all or none. A regular file (or a new one, also at the end of a
/// dangling link) is written to a temporary file beside it and renamed over
/// it, with the old file's mode less setuid and setgid (a new one gets 0666
/// less the umask); a character or block device, a FIFO, a socket or a file
/// under /proc is opened and written in place, and one of this process's
/// descriptors (`/dev/stdout`, `/dev/fd/N`) is written at its offset. Every
/// target is checked before anything is written: a directory, a link loop
/// and an existing file that this process could not open for writing are
/// refused (root may write a file of mode 444, as open(2) lets it). Then
/// every temporary file is written, then the files written in place, then
/// the temporary files are renamed in a row with the signals that end a
/// process (INT, TERM, HUP, QUIT, PIPE, ALRM, ...) held until the last. False,
/// with "cannot write PATH: reason" in `error`, no temporary file left and
/// every replaced file as it was, when a step before the renames fails; only a
/// rename that the system refuses after all that (the directory changed
/// meanwhile) leaves the files renamed before it replaced. INT, TERM and HUP
/// before the renames remove the temporary files and end the process by that
/// signal; during them they wait, and end it once every file is in place.
bool write_files(const std::vector<FileText>& files, std::string& error);

/// write_files of the one file `path`.
bool write_file(const std::string& path, std::string_view text,
                std::string& error);

/// Writes `text` whole to standard output; false, with "cannot write
/// standard output: reason" in `error`, when the write fails.
bool write_stdout(std::string_view text, std::string& error);

}  // namespace tool
