#include "engine/core/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".dvtmp-";
// Copies of old content kept while a file is rewritten in place: never taken
// for a dead save's leftover, since after a kill they may be all that is left.
constexpr const char* kKeptMarker = ".dvold-";
constexpr size_t kRandomLength = 6;
constexpr int kAttempts = 100;

const char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct Place {
  std::string folder;  // "." for a bare name
  std::string prefix;  // ".<hash>.dvtmp-"
};

Place PlaceOf(const std::string& file, const char* marker = kMarker) {
  const fs::path path(file);
  return {path.has_parent_path() ? path.parent_path().string() : std::string("."),
          "." + FileNameHash(path.filename().string()) + marker};
}

std::string RandomSuffix() {
  unsigned char bytes[kRandomLength];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Only uniqueness matters here; the clock and a counter will do.
    static uint64_t counter = 0;
    uint64_t seed = static_cast<uint64_t>(::time(nullptr)) ^ (++counter * 0x9E3779B97F4A7C15ull) ^ ::getpid();
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(seed >>= 7);
  }
  std::string out;
  for (unsigned char b : bytes) out += kNameChars[b % (sizeof kNameChars - 1)];
  return out;
}

// Tries fresh names until make (which gets the full name) does not fail with EEXIST.
bool TryFreshNames(const Place& place, std::string& name, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string candidate = place.folder + "/" + place.prefix + RandomSuffix();
    if (make(candidate)) {
      name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

int CreateExclusive(const Place& place, std::string& name) {
  int fd = -1;
  const bool made = TryFreshNames(place, name, [&fd](const std::string& candidate) {
    fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0;
  });
  return made ? fd : -1;
}

bool IsOurName(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kRandomLength || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::string FileNameHash(const std::string& name) {
  // FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : name) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<size_t>(i)] = kHex[hash & 0xF];
  return out;
}

int CreateTemporaryBeside(const std::string& file, std::string& name) {
  const int fd = CreateExclusive(PlaceOf(file), name);
  if (fd < 0) return -1;
  // A new file cannot be locked by anyone else yet.
  ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

int CreateKeptCopyFile(const std::string& file, std::string& name) {
  const int fd = CreateExclusive(PlaceOf(file, kKeptMarker), name);
  if (fd >= 0) return fd;
  // A folder that cannot be written: the temporary folder takes the copy.
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  const std::string base = fs::path(file).filename().string();
  return CreateExclusive({folder, "datavis-" + FileNameHash(base) + kKeptMarker}, name);
}

std::string LinkTemporaryBeside(const std::string& file) {
  std::string name;
  const bool made = TryFreshNames(PlaceOf(file), name, [&file](const std::string& candidate) {
    return ::link(file.c_str(), candidate.c_str()) == 0;
  });
  return made ? name : std::string();
}

void RemoveStaleTemporaries(const std::string& file, const timespec& before) {
  const Place place = PlaceOf(file);
  const int dirFd = ::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  const uid_t self = ::geteuid();
  struct stat target {};
  const bool targetKnown = ::stat(file.c_str(), &target) == 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsOurName(name, place.prefix)) continue;
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        !Before(st.st_mtim, before)) {
      continue;
    }
    // A link to the file itself (a backup step cut short) is only a spare name
    // of it, whoever owns the file.
    const bool spareLink = targetKnown && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
    if (st.st_uid != self && !spareLink) continue;
    // A save in progress holds the lock on its temporary; one that was killed no longer does.
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace engine
