// The units' connections: the console at the start, the opens of the three
// files and the rewind of the marker file (the closes at the end are
// units.h's close_all). The opens and the rewind record their unit, and its
// name, for a failure report.
#pragma once

#include <string_view>

namespace textio {

/// Connects units 0, 5 and 6 to standard error, input and output.
void connect_console();

/// Opens unit 1 for reading; 0 on success, else a system error number
/// (EISDIR for a directory, EINVAL for a name that holds a NUL, ENAMETOOLONG
/// for one of Unit::kNameSize characters or more). Never fails the run.
int open_input(std::string_view name);

/// Opens unit 2 or 3 for writing without emptying it, creating it when
/// absent; an existing file that can only be read is connected read-only.
/// A `temporary` file is created or refused (EEXIST for any existing name),
/// and is the run's own (Unit::connect_own). 0 or a system error number,
/// with the names refused as by open_input.
int open_output(int number, std::string_view name, bool temporary);

/// Ends the run with the report of a failed open of `name` on the unit:
/// "open" and the failure `code`.
[[noreturn]] void fail_open(int unit, std::string_view name, int code);

/// Cuts the unit's file after what this run wrote and reads it again from
/// its start; a cut that fails ends the run ("endfile", code 111).
void rewind(int unit);

/// Returns every unit to its state at the start of the process: no
/// descriptor, no name, nothing buffered. Descriptors are not closed. For
/// harnesses that run the program many times in one process.
void reset_units();

}  // namespace textio
