#include "tools/content/worker_processes.hpp"

#include "base/core/debug.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Each block goes through the pipe as its item number, its size and its
// bytes.
struct BlockHeader {
  uint64_t item;
  uint64_t size;
};

// A child's fatal error ends the child alone, whatever handler the parent
// runs with (tests install one that throws).
[[noreturn]] void ExitChild(const char* message)
{
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  _exit(1);
}

bool WriteAll(int fd, const void* data, size_t size)
{
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, at, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    at += written;
    size -= size_t(written);
  }
  return true;
}

bool SendBlock(int fd, int item, const std::function<std::vector<uint8_t>(int)>& make)
{
  const std::vector<uint8_t> block = make(item);
  const BlockHeader header = {uint64_t(item), block.size()};
  return WriteAll(fd, &header, sizeof header) && WriteAll(fd, block.data(), block.size());
}

[[noreturn]] void RunChild(int worker, int workers, int count, int fd,
                           const std::function<std::vector<uint8_t>(int)>& make)
{
  sSetFatalHandler(nullptr);
  sSetFatalExit(ExitChild);
  for (int item = worker; item < count; item += workers) {
    if (!SendBlock(fd, item, make))
      _exit(1);
  }
  std::fflush(stdout);
  _exit(0);
}

// Reads exactly `size` bytes of the file at `at`.
bool ReadAt(int fd, void* to, size_t size, off_t at)
{
  auto* bytes = static_cast<uint8_t*>(to);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, at);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    bytes += got;
    size -= size_t(got);
    at += got;
  }
  return true;
}

// Reads a worker's file into its blocks; false when it does not hold
// exactly the items the worker was to make.
bool ReadBlocks(int fd, int worker, int workers, int count, std::vector<std::vector<uint8_t>>& blocks)
{
  struct stat file;
  if (fstat(fd, &file) != 0)
    return false;
  const uint64_t end = uint64_t(file.st_size);
  uint64_t at = 0;
  for (int item = worker; item < count; item += workers) {
    BlockHeader header;
    if (end - at < sizeof header || !ReadAt(fd, &header, sizeof header, off_t(at)))
      return false;
    at += sizeof header;
    if (header.item != uint64_t(item) || end - at < header.size)
      return false;
    std::vector<uint8_t>& block = blocks[size_t(item)];
    block.resize(header.size);
    if (!ReadAt(fd, block.data(), block.size(), off_t(at)))
      return false;
    at += header.size;
  }
  return at == end;
}

}  // namespace

int ContentWorkerCount()
{
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

std::vector<std::vector<uint8_t>> MakeInWorkers(int count, int workers, const char* what,
                                                const std::function<std::vector<uint8_t>(int item)>& make)
{
  sVERIFY(count >= 0 && workers >= 1);
  std::fflush(stdout);
  std::fflush(stderr);
  // Each worker writes into an unnamed file of its own, read once all have
  // ended: a worker never waits for the caller.
  std::vector<pid_t> children;
  std::vector<FILE*> files;
  for (int worker = 0; worker < workers; worker++) {
    FILE* file = std::tmpfile();
    if (!file)
      sFatal("mkcontent: no file for a %s worker: %s\n", what, std::strerror(errno));
    files.push_back(file);
    const pid_t pid = fork();
    if (pid < 0)
      sFatal("mkcontent: could not start a %s worker: %s\n", what, std::strerror(errno));
    if (pid == 0)
      RunChild(worker, workers, count, fileno(file), make);
    children.push_back(pid);
  }
  bool failed = false;
  for (pid_t pid : children) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      failed = true;
  }
  std::vector<std::vector<uint8_t>> blocks(static_cast<size_t>(count));
  for (int worker = 0; worker < workers; worker++) {
    FILE* file = files[size_t(worker)];
    failed = failed || !ReadBlocks(fileno(file), worker, workers, count, blocks);
    std::fclose(file);
  }
  if (failed)
    sFatal("mkcontent: a %s worker failed\n", what);
  return blocks;
}
