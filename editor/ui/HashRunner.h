#pragma once

#include <QObject>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "editor/core/HashJob.h"

namespace editor {

// Runs checksum jobs on a thread of its own, one at a time, and hands the
// result of the job started last to the thread that owns this object. A new
// job cancels the one before; a cancelled job's result is never handed on.
// The thread touches nothing but the job, and is stopped and joined before
// this object is gone.
class HashRunner : public QObject {
  Q_OBJECT

 public:
  // texts, or error when the run failed (a read error, say).
  using Done = std::function<void(const HashTexts& texts, std::exception_ptr error)>;

  explicit HashRunner(QObject* parent = nullptr);
  ~HashRunner() override;

  void Start(std::shared_ptr<HashJob> job, Done done);
  void Cancel();
  // Whether a job was started and its result has not been handed on yet.
  bool Busy() const { return current_ != nullptr; }

 private:
  void Work();
  // On the owner's thread.
  void Deliver(const std::shared_ptr<HashJob>& job, const HashTexts& texts, std::exception_ptr error);

  // The owner's thread only.
  std::shared_ptr<HashJob> current_;
  Done done_;
  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<HashJob> waiting_;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace editor
