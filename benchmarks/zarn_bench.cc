// Timings of the stages of a run: fitting and sampling the spline, cutting
// the grid into segments with their control points, writing the picture
// file, and one whole run of the binary.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "curve/bezier.h"
#include "curve/breaks.h"
#include "curve/spline.h"
#include "picture/placement.h"
#include "picture/wrpic.h"
#include "textio/files.h"
#include "textio/units.h"

namespace {

// A damped wave of n points over [0, 12], x strictly ascending.
struct Points {
  int n = 0;
  double x[curve::nmax];
  double y[curve::nmax];
};

const Points& wave(int n) {
  static Points p;
  p.n = n;
  for (int i = 0; i < n; ++i) {
    p.x[i] = 12.0 * i / (n - 1);
    p.y[i] = 1.5 * std::exp(-0.2 * p.x[i]) * std::sin(1.1 * p.x[i]);
  }
  return p;
}

// The grid of the n-point wave as sampling leaves it.
const curve::Samples& sampled_wave(int n) {
  static curve::Samples g;
  static double w[2 * curve::nmax];
  const Points& p = wave(n);
  int iflag = 0, ierr = 0;
  if (curve::sample(p.x, p.y, p.n, g, iflag, ierr, w) != 0) std::abort();
  return g;
}

// A directory under /tmp, removed with its files when the process ends.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/zarn_bench.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path_ = name;
  }
  ~Scratch() {
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
  }
  std::string file(const char* name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void write_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f || std::fputs(text.c_str(), f) < 0 || std::fclose(f) != 0) {
    std::abort();
  }
}

void BM_FitAndSample(benchmark::State& state) {
  const Points& p = wave(static_cast<int>(state.range(0)));
  static curve::Samples g;
  static double w[2 * curve::nmax];
  for (auto _ : state) {
    int iflag = 0, ierr = 0;
    benchmark::DoNotOptimize(curve::sample(p.x, p.y, p.n, g, iflag, ierr, w));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * curve::ngrid);
}
BENCHMARK(BM_FitAndSample)->Arg(31)->Arg(2001);

// Selection works in place, so each iteration starts from a fresh copy of
// the sampled grid; BM_CopyGrid times that copy alone.
void BM_CopyGrid(benchmark::State& state) {
  const curve::Samples& sampled = sampled_wave(2001);
  static curve::Samples g;
  for (auto _ : state) {
    std::memcpy(&g, &sampled, sizeof g);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyGrid);

void BM_SelectAndControlPoints(benchmark::State& state) {
  const int iopt = static_cast<int>(state.range(0));
  const curve::Samples& sampled = sampled_wave(2001);
  static curve::Samples g;
  static double bx[curve::nmax], by[curve::nmax];
  for (auto _ : state) {
    std::memcpy(&g, &sampled, sizeof g);
    const int nseg = curve::select(iopt, g);
    curve::control_points(nseg, g, bx, by);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SelectAndControlPoints)->Arg(0)->Arg(1)->Arg(2000);

// wrpic with 2000 segments into a scratch picture file, its marker file
// created, merged and deleted as in a run.
void BM_WritePicture2000(benchmark::State& state) {
  const curve::Samples& sampled = sampled_wave(2001);
  static curve::Samples g;
  static double bx[curve::nmax], by[curve::nmax];
  std::memcpy(&g, &sampled, sizeof g);
  const int nseg = curve::select(2000, g);
  curve::control_points(nseg, g, bx, by);

  Scratch dir;
  const std::string out = dir.file("out.tex");
  const std::string marker = dir.file("zarn88.txt");
  char inpfil[30];
  std::memset(inpfil, ' ', sizeof inpfil);
  std::memcpy(inpfil, "wave.dat", 8);
  const char cdate[8] = {'2', '0', '2', '6', '0', '1', '0', '1'};
  const char ctime[9] = {'1', '2', '0', '0', '0', '0', '0', '0', '0'};
  const picture::Settings settings{10, 25, 30, 5};
  const picture::Rotation rotation = picture::setrot(settings.angle);

  for (auto _ : state) {
    if (textio::open_output(textio::kOutput, out.c_str(), false) != 0 ||
        textio::open_output(textio::kMarker, marker.c_str(), true) != 0) {
      state.SkipWithError("cannot open the scratch files");
      break;
    }
    picture::wrpic(nseg, g.xg, g.sg, bx, by, inpfil, cdate, ctime, settings,
                   rotation);
    textio::unit(textio::kOutput).close();
  }
  struct stat st;
  if (::stat(out.c_str(), &st) == 0) {
    state.SetBytesProcessed(state.iterations() * st.st_size);
  }
}
BENCHMARK(BM_WritePicture2000)->Unit(benchmark::kMicrosecond);

// One run of the real binary: replies in, console to /dev/null.
void BM_WholeRun(benchmark::State& state) {
  const int npts = static_cast<int>(state.range(0));
  const int iopt = static_cast<int>(state.range(1));
  Scratch dir;
  const Points& p = wave(npts);
  std::string points = std::to_string(npts) + "\n";
  char pair[64];
  for (int i = 0; i < npts; ++i) {
    std::snprintf(pair, sizeof pair, "%.6f %.6f\n", p.x[i], p.y[i]);
    points += pair;
  }
  write_text(dir.file("wave.dat"), points);
  write_text(dir.file("replies.txt"),
             "wave.dat\nwave.tex\n" + std::to_string(iopt) + "\n10 25\n0\n0\n");

  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      if (::chdir(dir.path().c_str()) != 0) _exit(126);
      const int in = ::open("replies.txt", O_RDONLY);
      const int null = ::open("/dev/null", O_WRONLY);
      if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0) {
        _exit(126);
      }
      execl(ZARN_BINARY, ZARN_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the run of zarn failed");
      break;
    }
  }
}
BENCHMARK(BM_WholeRun)
    ->Args({31, 1})
    ->Args({2001, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
