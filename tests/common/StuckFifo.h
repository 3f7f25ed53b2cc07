#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testutil {

// A FIFO that nobody writes to: a blocking open for reading waits on it for
// ever. So that a test of code that must not wait fails instead of hanging,
// after a grace period the FIFO is opened for writing and closed again, over
// and over, which lets a waiting reader go on (it reads nothing); WasWaitedOn
// then says so. The FIFO is removed at the end.
class StuckFifo {
 public:
  explicit StuckFifo(std::filesystem::path path, std::chrono::milliseconds grace = std::chrono::seconds(3))
      : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path_.string());
    watcher_ = std::thread([this, grace] { Watch(grace); });
  }
  ~StuckFifo() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    ::unlink(path_.c_str());
  }
  StuckFifo(const StuckFifo&) = delete;
  StuckFifo& operator=(const StuckFifo&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  bool WasWaitedOn() const { return waited_; }

 private:
  void Watch(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stop_; })) return;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
      // Succeeds only while someone has it open for reading.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        waited_ = true;
        ::close(fd);
      }
    }
  }

  std::filesystem::path path_;
  std::thread watcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> waited_ = false;
};

}  // namespace testutil
