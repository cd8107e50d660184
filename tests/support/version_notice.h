// What every tool's --version prints after its first line, "PROG (zarn)
// VERSION": the copyright, the licence and the warranty that there is none.
#pragma once

namespace testing_support {

constexpr char kVersionNotice[] =
    "Copyright (C) 2026-2027 The zarn developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace testing_support
