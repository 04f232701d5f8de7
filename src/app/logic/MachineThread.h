// The link to the machine on a thread of its own, so that a slow machine never holds up
// the dialog: the thread owns the open port and grbl's session, runs one task at a time
// on them (connect, a step of the operator's, a probing run), and between tasks runs its
// idle work (asking grbl for its status). What a task finds it hands to the dialog's
// thread itself (DialogView::Post); the dialog asks a task to stop through StopRequested,
// which the task's waits read.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "link/ByteLink.h"
#include "machine/GrblSession.h"

namespace orvane::app {

// What a task works on, on the machine's thread only.
struct Machine {
  std::unique_ptr<ByteLink> link;
  std::unique_ptr<GrblSession> session;  // null while no port is open
  void Close() {
    session.reset();
    link.reset();
  }
};

class MachineThread {
 public:
  // What runs on the dialog's thread once a task has ended (may be empty).
  using Finish = std::function<void()>;
  using Task = std::function<Finish(Machine&)>;
  using Idle = std::function<void(Machine&)>;
  // Hands work to the dialog's thread (DialogView::Post).
  using Post = std::function<void(std::function<void()>)>;

  // `idle` runs on the thread every `idleEvery` while no task waits and a port is open.
  MachineThread(Post post, Idle idle, std::chrono::milliseconds idleEvery);
  // Asks the task at work to stop, waits for it to end, and closes the port.
  ~MachineThread();
  MachineThread(const MachineThread&) = delete;
  MachineThread& operator=(const MachineThread&) = delete;

  // Queues `task` to run next; false, queuing nothing, while another waits or is at work
  // (the dialog offers one thing at a time). What it returns is posted once it has ended
  // and the thread takes another.
  bool Submit(Task task);
  bool Busy() const { return busy_.load(); }
  // The task at work, or the idle work, should stop: StopRequested is true until it ends.
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }

 private:
  void Loop();

  Post post_;
  Idle idle_;
  std::chrono::milliseconds idleEvery_;
  Machine machine_;  // the thread's alone
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Task> queued_;  // under mutex_
  bool quit_ = false;           // under mutex_
  std::atomic<bool> busy_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace orvane::app
