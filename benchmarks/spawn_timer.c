/* The clock of the whole-run benchmark: runs programs as whole processes in
 * turn and prints the wall time of each run, so that the timing itself adds
 * no interpreter's work around the spawn.
 *
 *   spawn_timer ROUNDS REMOVE DIR PROGRAM [DIR PROGRAM ...]
 *
 * Each round runs every PROGRAM once, in the order given, in its DIR, with
 * standard input from DIR/replies.txt and standard output to /dev/null, as
 * to a console that takes what it is given, after removing DIR/REMOVE (the
 * picture file of the last run). (A file cut at every spawn, as standard
 * output, cost the run after it about 0.1 ms on a busy file system.) A round is one line of the wall times in nanoseconds, from just
 * before the spawn to the end of the wait, separated by tabs. Exits 1 when a
 * program cannot be run or ends with another status than 0. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int run_once(const char* dir, const char* program, const char* remove,
                    long long* ns) {
  if (chdir(dir) != 0) {
    fprintf(stderr, "spawn_timer: %s: %s\n", dir, strerror(errno));
    return -1;
  }
  if (unlink(remove) != 0 && errno != ENOENT) {
    fprintf(stderr, "spawn_timer: %s/%s: %s\n", dir, remove, strerror(errno));
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "replies.txt", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {(char*)program, NULL};
  pid_t pid;
  const long long start = now_ns();
  int err = posix_spawn(&pid, program, &actions, NULL, argv, environ);
  int status = 0;
  if (err == 0 && waitpid(pid, &status, 0) < 0) err = errno;
  *ns = now_ns() - start;
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    fprintf(stderr, "spawn_timer: %s: %s\n", program, strerror(err));
    return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "spawn_timer: %s ended with status %d\n", program, status);
    return -1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    fprintf(stderr,
            "usage: spawn_timer ROUNDS REMOVE DIR PROGRAM [DIR PROGRAM ...]\n");
    return 2;
  }
  const long rounds = strtol(argv[1], NULL, 10);
  const char* remove = argv[2];
  for (long r = 0; r < rounds; ++r) {
    for (int i = 3; i < argc; i += 2) {
      long long ns;
      if (run_once(argv[i], argv[i + 1], remove, &ns) != 0) return 1;
      printf(i == 3 ? "%lld" : "\t%lld", ns);
    }
    putchar('\n');
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
