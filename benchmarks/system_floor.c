/* The floor of the whole-run benchmark's job: a process that makes the system
 * calls of zarn's largest job, in its order and with its sizes, and touches
 * as many pages of memory, but does none of its work. whole_run.py --floor
 * builds it statically linked with PAGES, the pages to touch beyond its own,
 * set so that its page faults are the job's, and times it in the same rounds:
 * the job can come no closer to the do-nothing program than this.
 *
 * Run where the job runs: it reads replies.txt on standard input (once),
 * reads big.dat, creates big.tex and writes 350,313 bytes to it, and creates
 * and removes zarn88.txt, as the job does. Exits 1 when a file cannot be
 * opened or the marker file cannot be created. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifndef PAGES
#define PAGES 0
#endif

enum {
  kPage = 4096,
  kPicture = 350313, /* bytes of the picture file, its last line end apart */
  kChunk = 65536,    /* of each write to it */
  kRead = 32016,     /* of each read of the point file */
};

/* The pages it touches: the write buffer's 17, the read's 8 and PAGES more. */
enum { kReadAt = 17 * kPage, kMoreAt = kReadAt + 8 * kPage };
static char memory[kMoreAt + PAGES * kPage + kPage]
    __attribute__((aligned(4096)));

static void on_signal(int number) { (void)number; }

static void say(const char* text) { (void)!write(1, text, strlen(text)); }

int main(void) {
  for (long i = 0; i < PAGES; ++i) memory[kMoreAt + i * kPage] = 1;
  char* const buffer = memory;
  struct stat st;
  fcntl(0, F_GETFD);
  fcntl(1, F_GETFD);
  fcntl(2, F_GETFD);
  struct sigaction action, before;
  memset(&action, 0, sizeof action);
  action.sa_handler = on_signal;
  sigaction(SIGINT, NULL, &before);
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGFPE, &action, NULL);
  sigaction(SIGABRT, &action, NULL);
  const time_t now = time(NULL);
  struct tm local;
  localtime_r(&now, &local);
  say("Zarn: a banner and a prompt of about the length of the job's.\n"
      "Quadratic Bezier curves through sampled points, for picture code.\n"
      "Enter input filename:  ");
  char replies[64];
  (void)!read(0, replies, sizeof replies);
  const int in = open("big.dat", O_RDONLY | O_CLOEXEC);
  if (in < 0) return 1;
  fstat(in, &st);
  say("Enter output filename: ");
  const int out = open("big.tex", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (out < 0) return 1;
  fstat(out, &st);
  fstat(in, &st);
  getpid();
  const int marker =
      open("zarn88.txt", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (marker < 0) return 1;
  fstat(marker, &st);
  /* The point file in pieces into the pages, up to its first short read. */
  while (read(in, memory + kReadAt, kRead) == kRead) {
  }
  say("    2001 points read\nx range   0.000000E+00   1.200000E+01\n"
      "y range  -2.089000E-01   1.400000E+00\nOptions:\n"
      "   0 = Inflection and extremum points\n"
      "   1 = Option 0 plus zero crossings\n   n = Number of qbeziers\n"
      "Select option: ");
  say("Enter x and y multipliers to convert to LaTeX units: ");
  say("Enter rotation angle in degrees (+ccw): ");
  say("Enter horizontal shift in LaTeX units: ");
  memset(buffer, '%', kChunk + 256);
  for (long left = kPicture - 1; left > 0; left -= kChunk) {
    (void)!write(out, buffer, left < kChunk ? (size_t)left : kChunk);
  }
  lstat("zarn88.txt", &st);
  unlink("zarn88.txt");
  close(marker);
  (void)!write(out, "\n", 1);
  close(in);
  (void)!ftruncate(out, kPicture);
  close(out);
  say("Done.\n");
  return 0;
}
