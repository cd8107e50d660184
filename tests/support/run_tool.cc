#include "run_tool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "scratch.h"

namespace testing_support {

ToolRun run_tool(const std::string& binary,
                 const std::vector<std::string>& args, const std::string& dir,
                 const std::string& input, const char* stdout_path) {
  const int in = testing_support::fd_with(input);
  const int out =
      stdout_path ? ::open(stdout_path, O_WRONLY) : testing_support::empty_fd();
  const int err = testing_support::empty_fd();
  if (out < 0) throw std::runtime_error("cannot open standard output");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(125);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ToolRun run;
  if (!stdout_path) run.out = testing_support::contents(out);
  run.err = testing_support::contents(err);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  ::close(in);
  ::close(out);
  ::close(err);
  return run;
}

}  // namespace testing_support
