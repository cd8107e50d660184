// A point inside write_file where a test can stop a write half done.
#pragma once

namespace tool {

/// Makes every later write_file call `hook` once the text is in the
/// temporary file, before it is synced and renamed (nullptr: no call).
void set_write_hook(void (*hook)());

}  // namespace tool
