// Files and folders on POSIX. Paths are resolved before use: '\' becomes
// '/', and a part of the path that does not exist as spelt is looked up in
// its folder without regard to case.
#include "platform/files.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Wraps POSIX descriptors and path calls for the engine. Paths from the caller go through Resolve
// into a HostPath, which is then handed to the system call; reads, writes and seeks use the
// descriptor held by a File. Failed copies errno into a per-thread value that LastFileError
// returns. CopyPath builds on the other functions: it fills a temporary file, syncs it and has
// ReplacePath rename it over the target. A File comes from Open and must end in CloseFile, which
// closes the descriptor and frees the object.
struct File {
  int fd;
};

namespace {

// One value per thread, so a failure elsewhere cannot overwrite it. Success does not clear it; it
// has meaning only after a failed call.
thread_local int gLastError = 0;

// Remembers errno for LastFileError and returns false, for one-line exits.
bool Failed()
{
  gLastError = errno;
  return false;
}

// A path as the system takes it: at most PATH_MAX characters.
struct HostPath {
  char text[PATH_MAX];
};

// Folds ASCII letters only; other bytes, such as those of UTF-8 sequences, must match exactly.
char FoldCase(char c)
{
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(const char* a, const char* b)
{
  while (*a && FoldCase(*a) == FoldCase(*b)) {
    a++;
    b++;
  }
  // True only when both strings ended together: "ab" against "abc" stops at the end of the first
  // and compares 0 with 'C'.
  return FoldCase(*a) == FoldCase(*b);
}

bool Exists(const char* path)
{
  // lstat does not follow links, so a link whose target is missing still counts as existing.
  struct stat info;
  return lstat(path, &info) == 0;
}

// Appends `part` to `out` of `used` characters; false when it does not fit.
bool Append(HostPath& out, size_t& used, const char* part, size_t length)
{
  // The >= keeps one character free for the terminating zero.
  if (used + length >= sizeof out.text) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(out.text + used, part, length);
  used += length;
  out.text[used] = 0;
  return true;
}

// The name in `folder` that equals `part` without regard to case; of several
// such names the smallest in byte order, so that the choice does not depend
// on the order of the listing. False when there is none.
bool FindFolded(const char* folder, const char* part, char* found, size_t size)
{
  // An empty folder means the first part of a relative path, which is looked up in the current
  // folder.
  DIR* dir = opendir(folder[0] ? folder : ".");
  if (!dir)
    return false;
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    // Names that would not fit in `found` are skipped, which keeps the strcpy below within bounds.
    if (!SameIgnoringCase(entry->d_name, part) || std::strlen(entry->d_name) >= size)
      continue;
    // With both "Data" and "DATA" on the disk, "data" finds "DATA", as 'A' sorts before 'a'.
    if (!any || std::strcmp(entry->d_name, found) < 0)
      std::strcpy(found, entry->d_name);
    any = true;
  }
  closedir(dir);
  return any;
}

// Resolves an engine path (see the top of this file). Parts that exist in no
// spelling are kept as given, so that new files can be created.
bool Resolve(const char* path, HostPath& out)
{
  size_t length = std::strlen(path);
  if (length >= sizeof out.text) {
    errno = ENAMETOOLONG;
    return false;
  }
  for (size_t i = 0; i <= length; i++)
    out.text[i] = path[i] == '\\' ? '/' : path[i];
  // The exact spelling wins without any folder being listed. An empty path also passes unchanged,
  // and ListFolder reads it as the current folder.
  if (length == 0 || Exists(out.text))
    return true;

  // `out` is rebuilt part by part from this copy. With "Data/maps" on the disk,
  // "data\MAPS\new.dat" becomes "Data/maps/new.dat", the last part kept as given because nothing
  // matches it.
  HostPath given = out;
  size_t used = 0;
  out.text[0] = 0;
  if (given.text[0] == '/')
    Append(out, used, "/", 1);
  bool searching = true;
  char* cursor = given.text;
  while (*cursor) {
    char* slash = std::strchr(cursor, '/');
    size_t partLength = slash ? size_t(slash - cursor) : std::strlen(cursor);
    char part[NAME_MAX + 1];
    // Empty parts come from a leading, doubled or trailing slash and are dropped, so "a//b/"
    // becomes "a/b".
    if (partLength == 0 || partLength > NAME_MAX) {
      cursor += partLength + (slash ? 1 : 0);
      if (partLength > NAME_MAX) {
        errno = ENAMETOOLONG;
        return false;
      }
      continue;
    }
    std::memcpy(part, cursor, partLength);
    part[partLength] = 0;
    if (used > 0 && out.text[used - 1] != '/' && !Append(out, used, "/", 1))
      return false;
    // Marks where this part begins, after the slash. For "Data/MAPS" it is 5: the folder searched
    // is "Data/", and a match is written over the part from there.
    size_t folderEnd = used;
    if (!Append(out, used, part, partLength))
      return false;
    if (searching && !Exists(out.text)) {
      char folder[PATH_MAX];
      std::memcpy(folder, out.text, folderEnd);
      folder[folderEnd] = 0;
      char found[NAME_MAX + 1];
      if (FindFolded(folder, part, found, sizeof found)) {
        used = folderEnd;
        out.text[used] = 0;
        if (!Append(out, used, found, std::strlen(found)))
          return false;
      } else {
        searching = false;  // nothing below a missing folder exists either
      }
    }
    cursor += partLength + (slash ? 1 : 0);
  }
  return true;
}

File* Open(const char* path, int flags)
{
  HostPath host;
  if (!Resolve(path, host)) {
    Failed();
    return nullptr;
  }
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor out of programs started later; 0666 is narrowed by the
    // process's umask when a file is created.
    fd = open(host.text, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Failed();
    return nullptr;
  }
  struct stat info;
  // A folder can be opened for reading without an error, so it is refused here as EISDIR.
  int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (error) {
    // The close may change errno, so the error is held in a local and put back before Failed reads
    // it.
    close(fd);
    errno = error;
    Failed();
    return nullptr;
  }
  return new File{fd};
}

// The folder part of a host path ("." when there is none).
void FolderOf(const char* path, HostPath& folder)
{
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    std::strcpy(folder.text, ".");
  } else if (slash == path) {
    // For "/x" the slash is the whole folder part; cutting the text there would leave it empty.
    std::strcpy(folder.text, "/");
  } else {
    std::memcpy(folder.text, path, size_t(slash - path));
    folder.text[slash - path] = 0;
  }
}

// Forces a folder's list of names to the disk, so that a rename survives a
// crash of the machine.
void SyncFolder(const char* path)
{
  HostPath folder;
  FolderOf(path, folder);
  // Best effort: the rename has already happened, so a failure here is not reported.
  int fd = open(folder.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Creates every folder of `path` up to and including the last part.
bool MakeFolders(const char* path)
{
  HostPath partial;
  std::strcpy(partial.text, path);
  // Starts after the first character, so that the root slash of an absolute path is not cut to an
  // empty name. "/a/b/c" makes "/a" and "/a/b" in the loop and "/a/b/c" after it.
  for (char* p = partial.text + 1; *p; p++) {
    if (*p != '/')
      continue;
    *p = 0;
    if (mkdir(partial.text, 0777) != 0 && errno != EEXIST)
      return Failed();
    *p = '/';
  }
  if (mkdir(partial.text, 0777) != 0 && errno != EEXIST)
    return Failed();
  // EEXIST above may also mean a plain file of that name, so the last part is checked to be a
  // folder.
  struct stat info;
  return stat(partial.text, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

File* OpenFileRead(const char* path)
{
  return Open(path, O_RDONLY);
}

File* OpenFileWrite(const char* path)
{
  return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
}

File* OpenFileAppend(const char* path)
{
  // With O_APPEND each write goes to the current end of the file, wherever SeekFile has put the
  // position.
  return Open(path, O_WRONLY | O_CREAT | O_APPEND);
}

void CloseFile(File* file)
{
  if (!file)
    return;
  close(file->fd);
  delete file;
}

int64_t ReadFile(File* file, void* dest, size_t bytes)
{
  // One read may deliver less than was asked, so the loop runs until the request is full or the
  // file ends. A short count thus means the end of the file, and 0 means that nothing was left.
  size_t done = 0;
  while (done < bytes) {
    // Pieces of at most 1 GiB stay under the limit that the system sets on a single call.
    size_t piece = bytes - done < (size_t(1) << 30) ? bytes - done : size_t(1) << 30;
    ssize_t got = read(file->fd, static_cast<char*>(dest) + done, piece);
    if (got < 0 && errno == EINTR)
      continue;
    // An error gives -1 even when earlier pieces arrived; the file position has then moved past
    // them.
    if (got < 0) {
      Failed();
      return -1;
    }
    if (got == 0)
      break;
    done += size_t(got);
  }
  return int64_t(done);
}

int64_t WriteFile(File* file, const void* data, size_t bytes)
{
  size_t done = 0;
  while (done < bytes) {
    size_t piece = bytes - done < (size_t(1) << 30) ? bytes - done : size_t(1) << 30;
    ssize_t put = write(file->fd, static_cast<const char*>(data) + done, piece);
    if (put < 0 && errno == EINTR)
      continue;
    // A write of nothing counts as a failure too, or the loop might never end.
    if (put <= 0) {
      Failed();
      // Bytes already written are reported instead of -1, so callers must compare the result with
      // `bytes`, as CopyPath does.
      return done ? int64_t(done) : -1;
    }
    done += size_t(put);
  }
  return int64_t(done);
}

bool SeekFile(File* file, uint64_t position)
{
  // The system's offset is signed; a larger position would turn negative.
  if (position > uint64_t(INT64_MAX)) {
    errno = EINVAL;
    return Failed();
  }
  return lseek(file->fd, off_t(position), SEEK_SET) >= 0 || Failed();
}

bool GetFileSize(File* file, uint64_t& size)
{
  struct stat info;
  if (fstat(file->fd, &info) != 0)
    return Failed();
  size = uint64_t(info.st_size);
  return true;
}

bool SyncFile(File* file)
{
  return fsync(file->fd) == 0 || Failed();
}

int LastFileError()
{
  return gLastError;
}

bool ReplacePath(const char* from, const char* to)
{
  HostPath source, target;
  // rename swaps the target in one step: a reader finds either the old file or the new one, never
  // a missing name.
  if (!Resolve(from, source) || !Resolve(to, target) || rename(source.text, target.text) != 0)
    return Failed();
  SyncFolder(target.text);
  return true;
}

bool MovePath(const char* from, const char* to)
{
  HostPath source, target;
  if (!Resolve(from, source) || !Resolve(to, target))
    return Failed();
  // rename would silently replace an existing target. A name that differs only in case counts as
  // taken too, since Resolve finds it.
  if (Exists(target.text)) {
    errno = EEXIST;
    return Failed();
  }
  return rename(source.text, target.text) == 0 || Failed();
}

bool DeletePath(const char* path)
{
  HostPath host;
  return (Resolve(path, host) && unlink(host.text) == 0) || Failed();
}

bool CopyPath(const char* from, const char* to)
{
  HostPath target;
  if (!Resolve(to, target))
    return Failed();
  // The temporary file lies beside the target because rename cannot cross file systems.
  HostPath temp;
  if (std::snprintf(temp.text, sizeof temp.text, "%s.tmp", target.text) >= int(sizeof temp.text)) {
    errno = ENAMETOOLONG;
    return Failed();
  }
  File* source = OpenFileRead(from);
  if (!source)
    return false;
  File* copy = OpenFileWrite(temp.text);
  bool ok = copy != nullptr;
  char buffer[65536];
  while (ok) {
    int64_t got = ReadFile(source, buffer, sizeof buffer);
    // 0 is the end of the source and a success; -1 is a read error.
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // A short write, as on a full disk, ends the copy as failed.
    ok = WriteFile(copy, buffer, size_t(got)) == got;
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  ok = ok && SyncFile(copy);
  CloseFile(source);
  CloseFile(copy);
  if (ok && ReplacePath(temp.text, target.text))
    return true;
  int error = gLastError;
  unlink(temp.text);
  gLastError = error;
  return false;
}

bool MakeFolder(const char* path)
{
  HostPath host;
  // Makes one level only, and a folder that is already there is a failure, unlike in MakeFolders.
  return (Resolve(path, host) && mkdir(host.text, 0777) == 0) || Failed();
}

bool IsReadOnly(const char* path)
{
  HostPath host;
  struct stat info;
  // Read-only means that no write bit is set for owner, group or others: 0444 qualifies, 0644 does
  // not. A missing file gives false.
  return Resolve(path, host) && stat(host.text, &info) == 0 && (info.st_mode & 0222) == 0;
}

bool PathExists(const char* path)
{
  HostPath host;
  return Resolve(path, host) && Exists(host.text);
}

bool SetCurrentFolder(const char* path)
{
  HostPath host;
  return (Resolve(path, host) && chdir(host.text) == 0) || Failed();
}

bool GetCurrentFolder(char* dest, int size)
{
  return (size > 0 && getcwd(dest, size_t(size)) != nullptr) || Failed();
}

bool ListFolder(const char* path, bool (*visit)(const FolderEntry& entry, void* user), void* user)
{
  HostPath host;
  if (!Resolve(path, host))
    return Failed();
  DIR* dir = opendir(host.text[0] ? host.text : ".");
  if (!dir)
    return Failed();
  while (dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
      continue;
    struct stat info;
    FolderEntry item{entry->d_name, 0, false};
    // Flags of 0 follow links, so a link to a folder is listed as a folder. An entry that cannot
    // be examined is still visited, with size 0.
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0) {
      item.size = uint64_t(info.st_size);
      item.folder = S_ISDIR(info.st_mode);
      if (item.folder)
        item.size = 0;
    }
    // The visitor ends the listing by returning false; the result is still true.
    if (!visit(item, user))
      break;
  }
  closedir(dir);
  return true;
}

bool UserDataPath(const char* name, char* dest, int size)
{
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Without an absolute HOME the user's entry in the password database supplies the folder.
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  HostPath folder;
  int length;
  if (data && data[0] == '/')
    length = std::snprintf(folder.text, sizeof folder.text, "%s/kandrell2006", data);
  else if (home && home[0] == '/')
    length = std::snprintf(folder.text, sizeof folder.text, "%s/.local/share/kandrell2006", home);
  else
    return false;
  if (length < 0 || length >= int(sizeof folder.text))
    return false;
  HostPath full;
  length = std::snprintf(full.text, sizeof full.text, "%s%s%s", folder.text, name[0] ? "/" : "", name);
  // Checked before any folder is made, so a `dest` that is too small leaves the disk untouched.
  if (length < 0 || length >= int(sizeof full.text) || length >= size)
    return false;
  // Must come before FolderOf, which looks only for '/'.
  for (char* p = full.text; *p; p++)
    *p = *p == '\\' ? '/' : *p;
  HostPath needed;
  // Only the folders are made, not the last part: "save\a.dat" creates "save" and leaves the file
  // to the caller. An empty name creates the data folder itself.
  if (name[0])
    FolderOf(full.text, needed);
  else
    std::strcpy(needed.text, full.text);
  if (!MakeFolders(needed.text))
    return false;
  std::memcpy(dest, full.text, size_t(length) + 1);
  return true;
}

}  // namespace platform
