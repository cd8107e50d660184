#include "tool/temporary_file.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "textio/signal_block.h"

namespace tool {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler reads `pending` only while `have_pending` is set; both change
// with the signals blocked, so the handler sees a whole name or none.
char pending[PATH_MAX];
volatile sig_atomic_t have_pending = 0;
struct sigaction saved[kSignalCount];
bool handled[kSignalCount];

extern "C" void remove_and_end(int signal_number) {
  if (have_pending) ::unlink(pending);
  // SA_RESETHAND has put back the default action: the signal, raised again,
  // ends the process once this handler returns.
  ::raise(signal_number);
}

void install() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = remove_and_end;
  // SA_RESETHAND is an unsigned constant with its top bit set; sa_flags is
  // an int.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &saved[i]);
    handled[i] = saved[i].sa_handler != SIG_IGN;
    if (handled[i]) sigaction(kSignals[i], &action, nullptr);
  }
}

// Called with the signals blocked.
void release() {
  have_pending = 0;
  for (int i = 0; i < kSignalCount; ++i) {
    if (handled[i]) sigaction(kSignals[i], &saved[i], nullptr);
    handled[i] = false;
  }
}

}  // namespace

int create_temporary(const std::string& target, std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  temporary = target.substr(0, start) + "." + target.substr(start) + ".XXXXXX";
  if (temporary.size() >= sizeof pending) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const textio::SignalBlock blocked(kSignals);
  const int fd = ::mkstemp(&temporary[0]);
  if (fd < 0) return -1;
  std::memcpy(pending, temporary.c_str(), temporary.size() + 1);
  have_pending = 1;
  install();
  return fd;
}

bool commit_temporary(const std::string& temporary, const std::string& target) {
  const textio::SignalBlock blocked(kSignals);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int number = errno;
    ::unlink(temporary.c_str());
    release();
    errno = number;
    return false;
  }
  release();
  return true;
}

void discard_temporary(const std::string& temporary) {
  const int number = errno;
  const textio::SignalBlock blocked(kSignals);
  ::unlink(temporary.c_str());
  release();
  errno = number;
}

}  // namespace tool
