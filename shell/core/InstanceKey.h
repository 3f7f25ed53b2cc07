#pragma once

#include <string>

namespace shell {

// Name of the local socket through which later starts of the same program,
// by the same user, reach the running one. Another executable path, or
// another user, gives another name.
std::string InstanceSocketName(const std::string& canonicalExecutable, unsigned userId);

// How far a folder can be trusted to hold the socket.
enum class FolderTrust { Private, Missing, NotAFolder, Foreign, OpenToOthers };

// Looks at the folder itself, never through a symbolic link: it must be a
// folder of userId that nobody else may enter.
FolderTrust CheckPrivateFolder(const std::string& folder, unsigned userId);

// The folder for the socket, or an empty path and the reason none can be trusted.
struct SocketFolder {
  std::string path;
  std::string problem;
};

// runtimeDir ($XDG_RUNTIME_DIR) when it is a private folder of the user's own;
// otherwise <tempBase>/datavis-<uid>, created with mode 0700 when missing.
// A fallback folder that exists but is not private is refused, not repaired:
// another user may have put it there to receive our file names.
SocketFolder PrivateSocketFolder(const std::string& runtimeDir, const std::string& tempBase, unsigned userId);

// How far the file found under the socket's name can be trusted.
enum class SocketFileTrust { Trusted, Missing, NotASocket, Foreign, WritableByOthers };

// The socket file must belong to userId and not be writable by anyone else.
SocketFileTrust CheckSocketFile(const std::string& path, unsigned userId);

}  // namespace shell
