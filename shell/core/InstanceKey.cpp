/*
 * Finds where the single-instance socket lives and whether it can be used. It builds a name from
 * the executable path and user, checks that a folder is the user's own and closed to others, and
 * checks the socket file itself. PrivateSocketFolder creates the fallback folder first and then
 * judges it.
 */
#include "shell/core/InstanceKey.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace shell {

std::string InstanceSocketName(const std::string& canonicalExecutable, unsigned userId) {
  // FNV-1a keeps the name short and stable across runs.
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : canonicalExecutable) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[64];
  // The name is at most 35 characters (8 of prefix, up to 10 of uid, a dash and 16 hex digits),
  // within the buffer.
  std::snprintf(name, sizeof name, "datavis-%u-%016llx", userId, static_cast<unsigned long long>(hash));
  return name;
}

FolderTrust CheckPrivateFolder(const std::string& folder, unsigned userId) {
  struct stat st {};
  if (folder.empty() || ::lstat(folder.c_str(), &st) != 0) {
    return errno == ENOENT || folder.empty() ? FolderTrust::Missing : FolderTrust::NotAFolder;
  }
  if (!S_ISDIR(st.st_mode)) return FolderTrust::NotAFolder;
  if (st.st_uid != userId) return FolderTrust::Foreign;
  // Any group or other permission bit, even read-only, makes the folder unfit.
  if ((st.st_mode & 077) != 0) return FolderTrust::OpenToOthers;
  return FolderTrust::Private;
}

namespace {

std::string FolderProblem(const std::string& folder, FolderTrust trust) {
  switch (trust) {
    case FolderTrust::Private: return {};
    case FolderTrust::Missing: return folder + " cannot be created";
    case FolderTrust::NotAFolder: return folder + " is not a folder";
    case FolderTrust::Foreign: return folder + " belongs to another user";
    case FolderTrust::OpenToOthers: return folder + " is open to other users";
  }
  return {};
}

}  // namespace

SocketFolder PrivateSocketFolder(const std::string& runtimeDir, const std::string& tempBase, unsigned userId) {
  // su and sudo may keep another user's runtime folder in the environment.
  if (!runtimeDir.empty() && CheckPrivateFolder(runtimeDir, userId) == FolderTrust::Private) return {runtimeDir, {}};
  const std::string folder = tempBase + "/datavis-" + std::to_string(userId);
  // mkdir never follows a symbolic link in the last place and fails when anything is there.
  ::mkdir(folder.c_str(), 0700);
  const FolderTrust trust = CheckPrivateFolder(folder, userId);
  if (trust == FolderTrust::Private) return {folder, {}};
  return {{}, FolderProblem(folder, trust)};
}

SocketFileTrust CheckSocketFile(const std::string& path, unsigned userId) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? SocketFileTrust::Missing : SocketFileTrust::NotASocket;
  if (!S_ISSOCK(st.st_mode)) return SocketFileTrust::NotASocket;
  if (st.st_uid != userId) return SocketFileTrust::Foreign;
  // Others may still read the file; only their write bits make it untrusted.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return SocketFileTrust::WritableByOthers;
  return SocketFileTrust::Trusted;
}

}  // namespace shell
