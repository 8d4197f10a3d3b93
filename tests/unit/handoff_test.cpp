#include "services/handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Work that holds a waiting thread until it is let go.
class Gate {
 public:
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++held_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Waits until `count` pieces of work are held; false after ten seconds.
  bool WaitHeld(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return held_ >= count; });
  }
  void Open() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool open_ = false;
};

// Keeps every waiting thread busy until the end of the scope.
class BusyThreads {
 public:
  BusyThreads() {
    for (int i = 0; i < kHandoffThreads; ++i)
      held_.emplace_back([this] {
        gate_.Hold();
        return 0;
      });
  }
  ~BusyThreads() { gate_.Open(); }
  bool AllBusy() { return gate_.WaitHeld(kHandoffThreads); }

 private:
  Gate gate_;
  std::vector<Handoff<int>> held_;
};

TEST(Handoff, GivesTheAnswerOfItsWork) {
  std::vector<Handoff<int>> pieces;
  for (int i = 0; i < 50; ++i)
    pieces.emplace_back([i] { return i * i; });
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(pieces[static_cast<size_t>(i)].Take(), i * i);
}

TEST(Handoff, WhatTheWorkThrowsIsThrownToItsTaker) {
  Handoff<int> failing([]() -> int { throw std::runtime_error("no luck"); });
  EXPECT_THROW(failing.Take(), std::runtime_error);
}

// With every waiting thread busy, the taker does the work itself instead of waiting for one.
TEST(Handoff, WorkNoThreadTookIsDoneByItsTaker) {
  BusyThreads busy;
  ASSERT_TRUE(busy.AllBusy());
  Handoff<std::thread::id> piece([] { return std::this_thread::get_id(); });
  EXPECT_EQ(piece.Take(), std::this_thread::get_id());
}

// Work that hands over work of its own and waits for it: with every thread taken by such work,
// a pool whose takers only waited would never end.
TEST(Handoff, WorkHandingOverWorkEnds) {
  std::vector<Handoff<int>> outer;
  for (int i = 0; i < 4 * kHandoffThreads; ++i) {
    outer.emplace_back([i] {
      Handoff<int> inner([i] { return i + 1; });
      return inner.Take() * 2;
    });
  }
  for (int i = 0; i < 4 * kHandoffThreads; ++i)
    EXPECT_EQ(outer[static_cast<size_t>(i)].Take(), (i + 1) * 2);
}

// Work that nobody took when its handoff goes is never done: it may use what its maker held.
TEST(Handoff, WorkLeftUntakenIsDropped) {
  std::atomic<bool> done{false};
  {
    BusyThreads busy;
    ASSERT_TRUE(busy.AllBusy());
    Handoff<int> dropped([&done] {
      done = true;
      return 1;
    });
  }
  // Work handed over after it, which every thread takes, is met only past it.
  BusyThreads again;
  ASSERT_TRUE(again.AllBusy());
  EXPECT_FALSE(done);
}

// A handoff whose work is under way waits for it when it goes.
TEST(Handoff, WorkUnderWayIsWaitedFor) {
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  {
    Handoff<int> piece([&] {
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
      return 0;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!started && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    ASSERT_TRUE(started);
  }
  EXPECT_TRUE(finished);
}

}  // namespace
