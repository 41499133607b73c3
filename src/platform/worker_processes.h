// Work shared out to worker processes: each worker is a copy of this process
// made by fork, so it starts with every table and value the program holds,
// does its part and hands back the bytes it made; the program takes them
// back in its own order. Nothing a worker changes reaches the program: only
// its bytes do. A worker that could not be started, crashed or ended badly
// comes back as missing, and its part is the caller's to do itself.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The processors this process may keep busy (at least 1): those it may run
// on, no more than its control group's processor time allows.
int ProcessorsAvailable();
// What a control group's processor quota allows, in whole processors
// (quota over period, rounded up), or 0 when none is set: `membership` is
// the text of /proc/self/cgroup, `root` where the groups are mounted. A
// quota of a group above the process's own counts too.
int QuotaProcessors(const std::string& root, const std::string& membership);

// A worker's bytes on their way back, in order: it appends to `bytes` and
// calls Pass() now and then, which sends them on once they fill a piece,
// so that they never pile up in the worker's memory.
struct WorkerOutput {
  static constexpr size_t kPiece = 64 * 1024;
  std::string bytes;
  int fd = -1;
  bool failed = false;
  void Pass();
  void PassAll();
};

class WorkerProcesses {
 public:
  // Runs task(i, out) for i = 0 .. count - 1, each in a worker of its own.
  // A worker gives back the terminal's signals as the program found them
  // (an interrupt ends it as it ends any program) and is killed when the
  // program ends.
  using Task = std::function<void(int worker, WorkerOutput& out)>;
  WorkerProcesses(int count, const Task& task);
  ~WorkerProcesses();  // ends the workers not taken
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  // Waits for worker i and gives all it sent, valid while this object
  // lives; false (bytes empty) when it did not end with all its bytes sent.
  bool Take(int worker, std::string_view& bytes);

 private:
  struct Worker {
    pid_t pid = -1;
    int fd = -1;  // the worker's bytes (a file in memory)
    bool taken = false;
    void* map = nullptr;  // of fd, once taken
    size_t size = 0;
  };
  std::vector<Worker> workers_;
};

}  // namespace platform
