#include "run_tool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "scratch.h"

namespace testing_support {
namespace {

// A run that has not ended after this long by the clock is taken to hang
// and is killed: far above the longest run's time in the slowest build
// (gcov's counters, unoptimized) on a loaded machine.
constexpr int kHangSeconds = 600;

void sleep_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies of binaries that any user may run, in directories of their own
// under /tmp, removed when the process that made them ends. A child forked
// by a death test shares the table but must leave the copies to its parent.
class PublicCopies {
 public:
  PublicCopies() : owner_(getpid()) {}
  ~PublicCopies() {
    if (getpid() != owner_) return;
    for (const auto& entry : copies_) {
      if (entry.second.empty()) continue;
      unlink(entry.second.c_str());
      rmdir(entry.second.substr(0, entry.second.rfind('/')).c_str());
    }
  }
  PublicCopies(const PublicCopies&) = delete;
  PublicCopies& operator=(const PublicCopies&) = delete;

  // A copy of the binary that any user may run: the build tree may lie in a
  // directory that other users cannot enter.
  const std::string& of(const std::string& binary) {
    std::string& copy = copies_[binary];
    if (!copy.empty()) return copy;
    char dir[] = "/tmp/zarn-bin-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("mkdtemp failed");
    chmod(dir, 0755);
    const std::string path = std::string(dir) + "/" + base_name(binary);
    const std::string cmd = "cp '" + binary + "' '" + path + "'";
    if (std::system(cmd.c_str()) != 0) {
      rmdir(dir);
      throw std::runtime_error("cp failed");
    }
    chmod(path.c_str(), 0755);
    copy = path;
    return copy;
  }

 private:
  pid_t owner_;
  std::map<std::string, std::string> copies_;
};

const std::string& public_copy(const std::string& binary) {
  static PublicCopies copies;
  return copies.of(binary);
}

// Feeds standard input without blocking, so that a program that never
// reads it cannot stall the run.
class Feed {
 public:
  Feed(int fd, const std::string& text) : fd_(fd) { add(text); }
  ~Feed() { close(); }
  void add(const std::string& text) { pending_ += text; }
  void push() {
    while (fd_ >= 0 && !pending_.empty()) {
      const ssize_t n = write(fd_, pending_.data(), pending_.size());
      if (n <= 0) {
        // A full pipe waits for the next round; an ended reader takes no
        // more: that is its answer.
        if (n < 0 && errno != EAGAIN) pending_.clear();
        return;
      }
      pending_.erase(0, static_cast<std::size_t>(n));
    }
  }
  bool done() const { return pending_.empty(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool open() const { return fd_ >= 0; }

 private:
  int fd_;
  std::string pending_;
};

}  // namespace

ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const RunOptions& options) {
  const std::string path = options.as_nobody ? public_copy(binary) : binary;
  const std::string name = base_name(binary);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const int out =
      options.stdout_path ? open(options.stdout_path, O_WRONLY) : empty_fd();
  if (out < 0) throw std::runtime_error("cannot open standard output");
  const int err = empty_fd();
  int feed[2];
  if (pipe(feed) != 0) throw std::runtime_error("pipe failed");

  const pid_t pid = fork();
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
    signal(SIGPIPE, SIG_DFL);
    if (options.as_nobody && geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    execv(path.c_str(), argv.data());
    _exit(127);
  }

  close(feed[0]);
  signal(SIGPIPE, SIG_IGN);
  fcntl(feed[1], F_SETFL, O_NONBLOCK);
  Feed stdin_feed(feed[1], input);
  bool waiting = !options.wait_for.empty();
  bool signalled = false;
  int status = 0;
  int since_wait = 0;
  const auto hung =
      std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  for (;;) {
    stdin_feed.push();
    if (stdin_feed.open() && !waiting && stdin_feed.done() &&
        (!signalled || (since_wait += 2) > 300)) {
      stdin_feed.close();
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (waiting && !options.stdout_path &&
        ends_with(contents(out), options.wait_for)) {
      waiting = false;
      if (options.at_wait) options.at_wait();
      signalled = options.signal != 0;
      if (signalled) kill(pid, options.signal);
      stdin_feed.add(options.then);
    }
    if (std::chrono::steady_clock::now() > hung) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    sleep_ms(2);
  }
  stdin_feed.close();

  ToolRun run;
  if (!options.stdout_path) run.out = contents(out);
  run.err = contents(err);
  close(out);
  close(err);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const char* stdout_path) {
  RunOptions options;
  options.stdout_path = stdout_path;
  return run_tool(binary, args, dir, input, options);
}

}  // namespace testing_support
