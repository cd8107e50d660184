// The whole program, in-process, on an arbitrary point file and arbitrary
// replies.
//
// Input: the bytes before the first '#' are the point file "p", the bytes
// after it the replies on standard input (none without a '#'). The run
// happens in a private working directory; every file it leaves there is
// removed afterwards. Each run must end in one of the program's own ends
// or in a whole failure report, leave the point file as it was and no
// marker file, and after "Done." leave a complete picture file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/driver.h"
#include "harness.h"
#include "textio/units.h"

namespace {

constexpr char kPointFile[] = "p";
constexpr std::size_t kLongestRecord = 71;

// A reply line that begins with '/' or '.' could name a file outside the
// working directory; a blank before it keeps every name inside (a name's
// first part is then no directory that exists there) and changes nothing
// for a free-form read, which passes over leading blanks.
std::string confined(const std::string& replies) {
  std::string out;
  bool line_start = true;
  for (char c : replies) {
    if (line_start && (c == '/' || c == '.')) out += ' ';
    out += c;
    line_start = c == '\n';
  }
  return out;
}

std::string read_file(const std::string& name) {
  std::string text;
  int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  char buffer[8192];
  ssize_t r;
  while ((r = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(r));
  }
  ::close(fd);
  return text;
}

void write_file(const std::string& name, const std::string& text) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, text.data(), text.size()) !=
                    static_cast<ssize_t>(text.size())) {
    std::perror("point file");
    std::abort();
  }
  ::close(fd);
}

// The names in the working directory.
std::vector<std::string> entries() {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) {
    std::perror("opendir");
    std::abort();
  }
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

void remove_all() {
  for (const std::string& name : entries()) {
    if (::unlink(name.c_str()) != 0 && ::rmdir(name.c_str()) != 0) {
      std::perror(name.c_str());
      std::abort();
    }
  }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    out.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

bool begins(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool ends(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool has(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

bool is_marker_file(const std::string& name, const std::string& outfil) {
  return begins(name, "zarn88") && name != outfil;
}

// A failure report: the failure, the unit, the layout when one is current,
// the direction.
void check_report(const std::string& err) {
  std::vector<std::string> l = lines(err);
  bool whole = (l.size() == 3 || l.size() == 4) && !err.empty() &&
               err.back() == '\n' && l[0].find(": ") != std::string::npos &&
               begins(l[1], "apparent state: unit ") &&
               (l.size() == 3 || begins(l[2], "last format: ")) &&
               (l.back() == "lately reading sequential formatted external IO" ||
                l.back() == "lately writing sequential formatted external IO");
  if (!whole) fuzz::mismatch("failure report", "a whole report", err);
}

// No marker file is left, whatever the end.
void check_no_marker_file(const std::string& outfil, const char* end) {
  for (const std::string& name : entries()) {
    if (is_marker_file(name, outfil)) {
      fuzz::mismatch(std::string("marker file after ") + end, "none", name);
    }
  }
}

// After "Done.": 3 nseg + 7 records of at most 71 characters, the last one
// empty, and nseg + 1 markers.
void check_picture(const std::string& outfil) {
  const std::string text = read_file(outfil);
  std::vector<std::string> records = lines(text);
  std::size_t nseg = 0, markers = 0;
  for (const std::string& r : records) {
    if (r.size() > kLongestRecord) {
      fuzz::mismatch("picture record too long", "71 characters or fewer", r);
    }
    // A curve that prints as one point is written as a comment.
    if (begins(r, "\\qbezier(") || begins(r, "%qbezier(")) ++nseg;
    if (begins(r, "\\put(")) ++markers;
  }
  if (nseg == 0 || records.size() != 3 * nseg + 7 || markers != nseg + 1 ||
      text.size() < 2 || text.compare(text.size() - 2, 2, "\n\n") != 0) {
    fuzz::mismatch("picture file " + outfil, "3 nseg + 7 records", text);
  }
}

// After an early end: the new output file is empty.
void check_early_end(const std::string& outfil) {
  const std::string text = read_file(outfil);
  if (!text.empty()) fuzz::mismatch("output after an early end", "", text);
}

std::string& working_directory() {
  static std::string path;
  return path;
}

void remove_working_directory() {
  remove_all();
  (void)::rmdir(working_directory().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string& path = working_directory();
  path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-fuzz-run-XXXXXX";
  if (::mkdtemp(&path[0]) == nullptr || ::chdir(path.c_str()) != 0) {
    std::perror("working directory");
    std::abort();
  }
  std::atexit(remove_working_directory);
  fuzz::throw_on_abnormal_end();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static fuzz::ScratchFile in;
  static fuzz::ScratchFile out;
  static fuzz::ScratchFile err;

  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('#');
  const std::string points = input.substr(0, cut);
  const std::string replies =
      cut == std::string::npos ? "" : confined(input.substr(cut + 1));

  remove_all();
  write_file(kPointFile, points);
  in.fill(replies);
  out.fill("");
  err.fill("");
  const int free_before = fuzz::lowest_free_descriptor();
  in.connect(textio::kStdin, nullptr, textio::Access::kRead);
  out.connect(textio::kStdout, nullptr, textio::Access::kWrite);
  err.connect(textio::kStderr, nullptr, textio::Access::kWrite);

  bool abandoned = false;
  int status = 0;
  try {
    status = dialogue::run();
  } catch (const fuzz::Abandoned&) {
    abandoned = true;
  }
  textio::unit(textio::kStdout).flush();
  textio::unit(textio::kStderr).flush();
  const std::string outfil(textio::unit(textio::kOutput).name());
  fuzz::release_units();
  if (fuzz::lowest_free_descriptor() != free_before) {
    fuzz::mismatch("a descriptor was left open", "none", "one");
  }

  if (read_file(kPointFile) != points) {
    fuzz::mismatch("point file changed", points, read_file(kPointFile));
  }
  const std::string console = out.contents();
  const std::string report = err.contents();
  check_no_marker_file(outfil, abandoned ? "a failure report" : "an end");
  if (abandoned) {
    check_report(report);
  } else {
    if (status != 0 || !report.empty()) {
      fuzz::mismatch("an end of the program's own", "status 0, no report",
                     "status " + std::to_string(status) + "\n" + report);
    }
    // The end's text follows the prompt answered last on the same line,
    // since the replies are not echoed.
    std::vector<std::string> l = lines(console);
    const std::string last = l.empty() ? "" : l.back();
    const std::string after_output = "Enter output filename: ";
    const std::string after_shift = "Enter horizontal shift in LaTeX units: ";
    if (console.empty() || console.back() != '\n') {
      fuzz::mismatch("console after an end", "a whole last line", console);
    } else if (ends(last, after_shift + "Done.")) {
      check_picture(outfil);
    } else if (ends(last, after_output + "Error.  Fewer than 2 points.") ||
               has(last, after_output + "Number of points") ||
               has(last, after_shift + "Spline error")) {
      check_early_end(outfil);
    } else {
      fuzz::mismatch("last console line", "one of the program's ends", last);
    }
  }
  remove_all();
  return 0;
}
