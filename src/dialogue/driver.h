// The dialogue from banner to "Done.": the program's whole run.
#pragma once

namespace dialogue {

/// Runs the dialogue on the console units and returns the exit status of an
/// end the program decides (always 0), after closing every file. Failures of
/// text input and output end the process through the failure report instead.
int run();

}  // namespace dialogue
