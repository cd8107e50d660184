/*
 * Gives fuzz targets a common base: input bytes are decoded into integers and text, and text goes
 * into an unlinked scratch file that units read or write through duplicated descriptors. A failed
 * system call here aborts through broken(), while an abnormal end in textio throws Abandoned once
 * the hook is set. After an input, release_units() must run before the free descriptor is compared
 * with the earlier one.
 */
#include "harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "textio/failure.h"
#include "textio/files.h"

namespace fuzz {
namespace {

[[noreturn]] void broken(const char* what) {
  std::perror(what);
  std::abort();
}

[[noreturn]] void abandon() { throw Abandoned{}; }

}  // namespace

void throw_on_abnormal_end() { textio::set_abnormal_end_hook(abandon); }

ScratchFile::ScratchFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-fuzz-XXXXXX";
  // mkstemp writes the chosen name into pattern, which unlink then needs; the file lives on
  // through its open descriptors.
  fd_ = ::mkstemp(&pattern[0]);
  if (fd_ < 0) broken("mkstemp");
  ::unlink(pattern.c_str());
}

ScratchFile::~ScratchFile() { ::close(fd_); }

void ScratchFile::fill(const std::uint8_t* data, std::size_t n) {
  if (::ftruncate(fd_, 0) != 0) broken("ftruncate");
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd_, data + done, n - done, static_cast<off_t>(done));
    if (r <= 0) broken("pwrite");
    done += static_cast<std::size_t>(r);
  }
  // pwrite leaves the offset alone, and descriptors made by dup share it, so this rewind is what
  // starts a connected unit at byte 0.
  if (::lseek(fd_, 0, SEEK_SET) != 0) broken("lseek");
}

void ScratchFile::fill(const std::string& text) {
  fill(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ScratchFile::connect(int unit, const char* name,
                          textio::Access access) const {
  int fd = ::dup(fd_);
  if (fd < 0) broken("dup");
  textio::unit(unit).connect(fd, name, access);
}

std::string ScratchFile::contents() const {
  std::string text;
  char buffer[8192];
  for (off_t at = 0;;) {
    // pread keeps the shared offset where the units left it.
    ssize_t r = ::pread(fd_, buffer, sizeof buffer, at);
    if (r < 0) broken("pread");
    if (r == 0) return text;
    text.append(buffer, static_cast<std::size_t>(r));
    at += r;
  }
}

void release_units() {
  for (int n : {0, 1, 2, 3, 5, 6}) {
    textio::Unit& u = textio::unit(n);
    if (u.connected()) ::close(u.fd());
  }
  textio::reset_units();
}

int lowest_free_descriptor() {
  // POSIX open returns the lowest unused number, so a leaked descriptor below it shifts the
  // result.
  int fd = ::open("/dev/null", O_RDONLY);
  if (fd < 0) broken("open /dev/null");
  ::close(fd);
  return fd;
}

void mismatch(const std::string& what, const std::string& expected,
              const std::string& actual) {
  std::fprintf(stderr, "%s\n--- expected\n%s\n--- actual\n%s\n---\n",
               what.c_str(), expected.c_str(), actual.c_str());
  std::abort();
}

std::uint8_t Bytes::byte() {
  if (size_ == 0) return 0;
  --size_;
  return *data_++;
}

std::uint32_t Bytes::u32() {
  std::uint32_t v = 0;
  // Big-endian, padded with zeros: the last two bytes 01 02 give 0x01020000.
  for (int i = 0; i < 4; ++i) v = v << 8 | byte();
  return v;
}

std::uint64_t Bytes::u64() {
  std::uint64_t v = u32();
  return v << 32 | u32();
}

std::string Bytes::rest() const {
  return std::string(reinterpret_cast<const char*>(data_), size_);
}

}  // namespace fuzz
