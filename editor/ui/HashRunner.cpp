#include "editor/ui/HashRunner.h"

#include <utility>

#include "engine/core/EngineErrors.h"

namespace editor {

HashRunner::HashRunner(QObject* parent) : QObject(parent) {}

HashRunner::~HashRunner() {
  Cancel();
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void HashRunner::Start(std::shared_ptr<HashJob> job, Done done) {
  Cancel();
  current_ = job;
  done_ = std::move(done);
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(job);
  }
  // The thread is made for the first large checksum; most documents never need it.
  if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  wake_.notify_one();
}

void HashRunner::Cancel() {
  if (!current_) return;
  current_->Cancel();
  current_.reset();
  done_ = nullptr;
  const std::lock_guard lock(mutex_);
  waiting_.reset();
}

void HashRunner::Work() {
  for (;;) {
    std::shared_ptr<HashJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || waiting_; });
      if (quit_) return;
      job = std::exchange(waiting_, nullptr);
    }
    HashTexts texts;
    std::exception_ptr error;
    try {
      texts = job->Run();
    } catch (const engine::EOperationCancelled&) {
      continue;
    } catch (...) {
      error = std::current_exception();
    }
    // Queued to the owner's thread; posted events die with their receiver,
    // and the destructor joins this thread before that.
    QMetaObject::invokeMethod(
        this, [this, job, texts = std::move(texts), error] { Deliver(job, texts, error); }, Qt::QueuedConnection);
  }
}

void HashRunner::Deliver(const std::shared_ptr<HashJob>& job, const HashTexts& texts, std::exception_ptr error) {
  if (job != current_) return;  // cancelled or replaced since
  current_.reset();
  const Done done = std::exchange(done_, nullptr);
  if (done) done(texts, error);
}

}  // namespace editor
