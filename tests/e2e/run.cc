#include "run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "scratch.h"

namespace e2e {
namespace {

void sleep_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A copy of the binary that any user may run: the build tree may lie in a
// directory that other users cannot enter.
const std::string& public_binary() {
  static std::string path = [] {
    char dir[] = "/tmp/zarn-bin-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
    chmod(dir, 0755);
    std::string copy = std::string(dir) + "/zarn";
    std::string cmd = std::string("cp '") + ZARN_BINARY + "' '" + copy + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cp failed");
    chmod(copy.c_str(), 0755);
    return copy;
  }();
  return path;
}

}  // namespace

Result run_zarn(const std::string& dir, const std::string& input,
                const Options& options) {
  const std::string binary = options.as_nobody ? public_binary() : ZARN_BINARY;
  int out = testing_support::empty_fd();
  int err = testing_support::empty_fd();
  int feed[2];
  if (pipe(feed) != 0) throw std::runtime_error("pipe failed");

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(125);
    if (options.stdin_closed) {
      close(0);
    } else {
      dup2(feed[0], 0);
    }
    dup2(out, 1);
    dup2(err, 2);
    close(feed[0]);
    close(feed[1]);
    // Whatever the test runner left, the run starts as a user's would.
    signal(SIGINT, options.ignore_interrupt ? SIG_IGN : SIG_DFL);
    if (options.as_nobody && geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    execl(binary.c_str(), "zarn", static_cast<char*>(nullptr));
    _exit(127);
  }

  close(feed[0]);
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty() && write(feed[1], input.data(), input.size()) < 0) {
    // The program may end before it reads everything: that is its answer.
  }
  bool waiting = !options.wait_for.empty();
  if (!waiting) close(feed[1]);

  int status = 0;
  bool feeding = waiting;
  int since_wait = 0;
  for (int waited = 0;; waited += 10) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (waiting &&
        ends_with(testing_support::contents(out), options.wait_for)) {
      waiting = false;
      if (options.at_wait) options.at_wait();
      if (options.signal != 0) kill(pid, options.signal);
      if (!options.then.empty() &&
          write(feed[1], options.then.data(), options.then.size()) < 0) {
        // As above: the program may have ended.
      }
    }
    if (!waiting && feeding &&
        (options.signal == 0 || (since_wait += 10) > 300)) {
      close(feed[1]);
      feeding = false;
    }
    if (waited > 60000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    sleep_ms(10);
  }
  if (feeding) close(feed[1]);

  Result result;
  result.out = testing_support::contents(out);
  result.err = testing_support::contents(err);
  close(out);
  close(err);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace e2e
