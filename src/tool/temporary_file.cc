#include "tool/temporary_file.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "textio/signal_block.h"

namespace tool {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The temporary files that exist, each name made by new[] and freed when it
// leaves. The handler reads `pending_names` and `pending_count` alone; they
// change with the signals blocked, and always describe an array that holds
// whole names, so the handler sees every file or the files before a change.
std::vector<char*> pending;
char* const* volatile pending_names = nullptr;
volatile sig_atomic_t pending_count = 0;
struct sigaction saved[kSignalCount];
bool handled[kSignalCount];

void publish() {
  pending_names = pending.data();
  pending_count = static_cast<sig_atomic_t>(pending.size());
}

extern "C" void remove_and_end(int signal_number) {
  for (sig_atomic_t i = 0; i < pending_count; ++i) ::unlink(pending_names[i]);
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

// Called with the signals blocked: the file leaves the pending ones, and
// the handlers go once none is left.
void release(const std::string& temporary) {
  for (auto at = pending.begin(); at != pending.end(); ++at) {
    if (temporary != *at) continue;
    char* const name = *at;
    pending.erase(at);
    publish();
    delete[] name;
    break;
  }
  if (!pending.empty()) return;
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
  const textio::SignalBlock blocked(kSignals);
  // The room for the name first: once the file exists, nothing may fail
  // before the handler can see it.
  std::unique_ptr<char[]> name(new char[temporary.size() + 1]);
  std::memcpy(name.get(), temporary.c_str(), temporary.size() + 1);
  pending.reserve(pending.size() + 1);
  publish();
  const int fd = ::mkstemp(name.get());
  if (fd < 0) return -1;
  std::memcpy(&temporary[0], name.get(), temporary.size());
  pending.push_back(name.release());
  publish();
  if (pending.size() == 1) install();
  return fd;
}

bool commit_temporary(const std::string& temporary, const std::string& target) {
  const textio::SignalBlock blocked(kSignals);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int number = errno;
    ::unlink(temporary.c_str());
    release(temporary);
    errno = number;
    return false;
  }
  release(temporary);
  return true;
}

void discard_temporary(const std::string& temporary) {
  const int number = errno;
  const textio::SignalBlock blocked(kSignals);
  ::unlink(temporary.c_str());
  release(temporary);
  errno = number;
}

void remove_temporaries() {
  const textio::SignalBlock blocked(kSignals);
  for (sig_atomic_t i = 0; i < pending_count; ++i) ::unlink(pending_names[i]);
  pending_count = 0;
}

}  // namespace tool
