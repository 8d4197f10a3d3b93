#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Work handed to threads that wait for it as long as the program runs.
//
// A thread made for one piece of work may wait milliseconds before it first runs while the
// thread that made it is busy: the system queues it beside its maker. A thread that already
// waits is woken on an idle core at once. And work that no thread has taken yet when its answer
// is wanted is done by the thread that wants it, so waiting for an answer never waits for a
// thread to come free, and a piece of work may hand over work of its own.

// The threads that wait for work: two, so that work and the one piece it hands over in turn keep
// both cores of a small machine busy.
inline constexpr int kHandoffThreads = 2;

namespace handoff_detail {

class Job {
 public:
  virtual ~Job() = default;
  // Runs the work unless a thread took it already (or it was dropped); true when this call
  // ran it.
  bool RunIfWaiting();
  // Drops the work unless a thread took it already; true when it will never run.
  bool Drop();
  // Waits until the thread that took the work is done with it.
  void WaitDone();

 protected:
  // Keeps what the work gives or throws.
  virtual void Work() noexcept = 0;

 private:
  enum class State { Waiting, Running, Done };
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Waiting;
};

// Queues `job` for the waiting threads; it stays with its owner alone when there are none (no
// thread could be made).
void Post(const std::shared_ptr<Job>& job);

}  // namespace handoff_detail

// One piece of work handed over, with its answer.
template <class T>
class Handoff {
 public:
  explicit Handoff(std::function<T()> work) : job_(std::make_shared<Piece>(std::move(work))) {
    handoff_detail::Post(job_);
  }
  Handoff(Handoff&& other) noexcept = default;
  Handoff& operator=(Handoff&&) = delete;
  Handoff(const Handoff&) = delete;
  Handoff& operator=(const Handoff&) = delete;
  // Work not taken yet is dropped; work under way is waited for: it may use what its maker
  // holds.
  ~Handoff() {
    if (job_ != nullptr && !job_->Drop()) job_->WaitDone();
  }

  // The work's answer, once (a handoff moved from or taken has none); what the work threw is
  // thrown here. Work that no thread took yet is done on this thread.
  T Take() {
    const std::shared_ptr<Piece> job = std::move(job_);
    if (!job->RunIfWaiting()) job->WaitDone();
    if (job->error) std::rethrow_exception(job->error);
    return std::move(*job->answer);
  }

 private:
  class Piece final : public handoff_detail::Job {
   public:
    explicit Piece(std::function<T()> work) : work_(std::move(work)) {}
    std::optional<T> answer;
    std::exception_ptr error;

   private:
    void Work() noexcept override {
      try {
        answer.emplace(work_());
      } catch (...) {
        error = std::current_exception();
      }
      work_ = nullptr;
    }
    std::function<T()> work_;
  };

  std::shared_ptr<Piece> job_;
};
