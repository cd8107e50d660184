// Points inside write_files where a test can stop a write half done.
#pragma once

namespace tool {

/// Makes every later write_files call `hook` once a file's text is in its
/// temporary file, before it is synced and renamed (nullptr: no call).
void set_write_hook(void (*hook)());

/// Makes every later write_files call `hook` after each rename of a set but
/// the last, while the signals are held (nullptr: no call).
void set_rename_hook(void (*hook)());

}  // namespace tool
