/*
 * Runs the program in a forked child whose standard streams are replaced by descriptors from
 * testing_support, while the parent polls until the child ends or its time is up. The output is
 * read back after the child is reaped.
 */
#include "run_tool.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

#include "scratch.h"

namespace check_test {

Result run_tool(const std::string& dir, const std::string& program,
                const std::vector<std::string>& args,
                const std::string& input) {
  int in = testing_support::fd_with(input);
  int out = testing_support::empty_fd();
  int err = testing_support::empty_fd();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Status 125 marks a failed chdir and 127 a failed execv; _exit skips the exit handlers and
    // stdio buffers inherited from the parent.
    if (chdir(dir.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  for (int waited = 0;; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (waited > 60000) {
      kill(pid, SIGKILL);
      // The blocking wait reaps the killed child and fills status.
      waitpid(pid, &status, 0);
      break;
    }
    struct timespec t = {0, 10000000L};
    nanosleep(&t, nullptr);
  }
  Result r;
  r.out = testing_support::contents(out);
  r.err = testing_support::contents(err);
  close(in);
  close(out);
  close(err);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  return r;
}

}  // namespace check_test
