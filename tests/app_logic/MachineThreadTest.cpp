// The machine's thread on its own: one task at a time, what a task returns handed on once
// the thread is free again, and a stop that reaches the task at work and no later one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

#include "logic/MachineThread.h"

namespace orvane::app::testing {
namespace {

using namespace std::chrono_literals;

// What the thread hands to the dialog's thread, kept until the test runs it.
class Handed {
 public:
  void Post(std::function<void()> work) {
    const std::lock_guard<std::mutex> lock(mutex_);
    work_.push_back(std::move(work));
  }
  // Runs what was handed on, waiting up to a minute for the first of it; how much ran.
  int RunAll() {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (true) {
      std::vector<std::function<void()>> work;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        work.swap(work_);
      }
      for (auto& piece : work) piece();
      if (!work.empty() || std::chrono::steady_clock::now() > until) {
        return static_cast<int>(work.size());
      }
      std::this_thread::sleep_for(1ms);
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};

MachineThread MakeThread(Handed& handed) {
  return MachineThread([&handed](std::function<void()> work) { handed.Post(std::move(work)); },
                       [](Machine&) {}, 10ms);
}

TEST(MachineThreadTest, OneTaskAtATimeAndWhatItReturnsOnceTheThreadIsFree) {
  Handed handed;
  MachineThread thread = MakeThread(handed);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool busyWhenFinished = true;
  ASSERT_TRUE(thread.Submit([&](Machine&) -> MachineThread::Finish {
    released.wait();
    return [&] { busyWhenFinished = thread.Busy(); };
  }));
  EXPECT_TRUE(thread.Busy());
  EXPECT_FALSE(thread.Submit([](Machine&) { return MachineThread::Finish(); }))
      << "a second task while the first is at work";
  release.set_value();
  ASSERT_GT(handed.RunAll(), 0);
  // Handed on once the thread was free: what the dialog does then may be a task.
  EXPECT_FALSE(busyWhenFinished);
  EXPECT_TRUE(thread.Submit([](Machine&) { return MachineThread::Finish(); }));
}

TEST(MachineThreadTest, AStopReachesTheTaskAtWorkAndNoLaterOne) {
  Handed handed;
  MachineThread thread = MakeThread(handed);
  std::atomic<bool> stopSeen{false};
  ASSERT_TRUE(thread.Submit([&](Machine&) -> MachineThread::Finish {
    while (!thread.StopRequested()) std::this_thread::sleep_for(1ms);
    stopSeen = true;
    return [] {};
  }));
  thread.RequestStop();
  ASSERT_GT(handed.RunAll(), 0);
  EXPECT_TRUE(stopSeen);
  // A stop asked for after the task ended stops nothing that comes after.
  thread.RequestStop();
  bool stoppedAtStart = true;
  ASSERT_TRUE(thread.Submit([&](Machine&) -> MachineThread::Finish {
    stoppedAtStart = thread.StopRequested();
    return [] {};
  }));
  ASSERT_GT(handed.RunAll(), 0);
  EXPECT_FALSE(stoppedAtStart);
}

TEST(MachineThreadTest, EndingTheThreadStopsTheTaskAtWork) {
  Handed handed;
  std::atomic<bool> stopSeen{false};
  {
    MachineThread thread = MakeThread(handed);
    std::atomic<bool> started{false};
    ASSERT_TRUE(thread.Submit([&](Machine&) -> MachineThread::Finish {
      started = true;
      while (!thread.StopRequested()) std::this_thread::sleep_for(1ms);
      stopSeen = true;
      return [] {};
    }));
    while (!started) std::this_thread::sleep_for(1ms);
  }  // the thread ends here, waiting for its task
  EXPECT_TRUE(stopSeen);
}

}  // namespace
}  // namespace orvane::app::testing
