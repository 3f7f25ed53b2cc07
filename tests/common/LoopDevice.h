#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testutil {

// What a shell command prints, without its trailing blanks; empty when it fails.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (::pclose(pipe) != 0) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// A loop device over an image file, detached again at the end. Needs root
// and losetup; Node() is empty where it could not be set up, and the test
// should then be skipped.
class LoopDevice {
 public:
  // options for losetup, e.g. "--partscan" or "--sector-size 4096".
  explicit LoopDevice(const std::filesystem::path& image, const std::string& options = "") {
    if (::geteuid() != 0) return;
    node_ = CommandOutput("losetup --find --show " + options + " '" + image.string() + "'");
    if (node_.empty()) return;
    name_ = std::filesystem::path(node_).filename().string();
    // Kernels without an MBR parser list no partitions; add them from the table by hand.
    if (options.find("--partscan") != std::string::npos && !WaitForPartitions()) {
      CommandOutput("partx --add " + node_);
      WaitForPartitions();
    }
  }
  ~LoopDevice() {
    if (node_.empty()) return;
    CommandOutput("partx --delete " + node_);
    CommandOutput("losetup --detach " + node_);
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  const std::string& Node() const { return node_; }  // "/dev/loop3"
  const std::string& Name() const { return name_; }  // "loop3"
  bool HasPartitions() const { return std::filesystem::exists("/sys/block/" + name_ + "/" + name_ + "p2/partition"); }

 private:
  bool WaitForPartitions() {
    for (int i = 0; i < 50 && !HasPartitions(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return HasPartitions();
  }

  std::string node_;
  std::string name_;
};

// What a device holds from its start, up to size bytes, read straight from its node.
inline std::vector<uint8_t> ReadDevice(const std::string& node, size_t size) {
  std::vector<uint8_t> bytes(size);
  const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : ::pread(fd, bytes.data(), size, 0);
  if (fd >= 0) ::close(fd);
  bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return bytes;
}

}  // namespace testutil
