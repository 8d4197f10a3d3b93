/*
 * Hands jobs to a small pool of threads while the owner can still run or drop each job itself. A
 * Job's state, guarded by its mutex, goes from Waiting to Running to Done. Whoever moves it out of
 * Waiting first decides who does the work.
 */
#include "handoff.h"

#include <deque>
#include <system_error>
#include <thread>
#include <vector>

namespace handoff_detail {

bool Job::RunIfWaiting() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Claiming the job under the lock means only one caller runs Work; Work itself runs without
    // the lock.
    if (state_ != State::Waiting) return false;
    state_ = State::Running;
  }
  Work();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::Done;
  }
  done_.notify_all();
  return true;
}

bool Job::Drop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A running job cannot be dropped, so the caller must wait for it instead. A waiting job is
  // marked Done and will not run.
  if (state_ == State::Running) return false;
  state_ = State::Done;
  return true;
}

void Job::WaitDone() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return state_ == State::Done; });
}

namespace {

class WaitingThreads {
 public:
  WaitingThreads() {
    for (int i = 0; i < kHandoffThreads; ++i) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // fewer threads; with none, every owner does its own work
      }
    }
  }
  ~WaitingThreads() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
      thread.join();
  }

  void Post(const std::shared_ptr<Job>& job) {
    if (threads_.empty()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job);
    }
    wake_.notify_one();
  }

 private:
  void Serve() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // On stopping, jobs still in the queue are left unrun.
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      // Work its owner took or dropped meanwhile is passed over.
      job->RunIfWaiting();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void Post(const std::shared_ptr<Job>& job) {
  // Built on the first Post and destroyed at program exit, where its destructor stops and joins
  // the threads.
  static WaitingThreads threads;
  threads.Post(job);
}

}  // namespace handoff_detail
