#include "logic/MachineThread.h"

namespace orvane::app {

MachineThread::MachineThread(Post post, Idle idle, std::chrono::milliseconds idleEvery)
    : post_(std::move(post)),
      idle_(std::move(idle)),
      idleEvery_(idleEvery),
      thread_([this] { Loop(); }) {}

MachineThread::~MachineThread() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    queued_.reset();
  }
  stop_.store(true);
  wake_.notify_all();
  thread_.join();
}

bool MachineThread::Submit(Task task) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (quit_ || busy_.load()) return false;
    // A stop asked of the last task is no stop for this one.
    stop_.store(false);
    busy_.store(true);
    queued_ = std::move(task);
  }
  wake_.notify_all();
  return true;
}

void MachineThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (queued_) {
      Task task = std::move(*queued_);
      queued_.reset();
      lock.unlock();
      Finish finish = task(machine_);
      lock.lock();
      stop_.store(false);
      busy_.store(false);
      // Once the thread is free again, so that what the dialog does next may be a task.
      if (finish && !quit_) post_(std::move(finish));
      continue;
    }
    wake_.wait_for(lock, idleEvery_, [this] { return quit_ || queued_.has_value(); });
    if (quit_ || queued_ || !machine_.session) continue;
    // A stop asked for as a task ended, too late for it, is none for the idle work.
    stop_.store(false);
    lock.unlock();
    idle_(machine_);
    lock.lock();
  }
  lock.unlock();
  machine_.Close();
}

}  // namespace orvane::app
