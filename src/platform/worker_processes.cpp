// Worker processes (see worker_processes.h). A worker's bytes go to a file
// in memory that the program maps once the worker has ended: written as
// they come, they cost the worker, which runs beside the others, and not
// the program, which takes the parts one after another.
#include "platform/worker_processes.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/state.h"
#include "platform/terminal.h"

namespace platform {
namespace {

// The child's side of the constructor's fork. It ends in _exit, so the child never continues the
// constructor's loop or reaches the destructor; its exit status is what EndedWell reads.
[[noreturn]] void RunWorker(pid_t parent, int fd, int index, const WorkerProcesses::Task& task) {
  // A worker must not outlive the program, nor answer the terminal's
  // signals with the program's handlers: those give the terminal back.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before prctl took effect, and then no signal would ever come; the
  // changed parent pid shows it.
  if (::getppid() != parent) ::_exit(1);
  detail::RestoreEndingSignalHandlers();
  detail::RestoreJobSignalHandlers();
  WorkerOutput out;
  out.fd = fd;
  out.bytes.reserve(WorkerOutput::kPiece * 2);
  task(index, out);
  // Sends the remainder that was too short for Pass.
  out.PassAll();
  // _exit: the program's exit cleanups and held output are not a worker's.
  ::_exit(out.failed ? 1 : 0);
}

// Waits for the process and reaps it, so it may be called once per pid. Death by a signal counts
// as failure, like a nonzero status.
bool EndedWell(pid_t pid) {
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  return got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void WorkerOutput::Pass() {
  if (bytes.size() >= kPiece) PassAll();
}

// A write may take only part of the bytes, so the loop goes on from where it stopped. After a
// failure the rest is dropped and failed stays set, which makes the worker exit with 1 and Take
// refuse its output.
void WorkerOutput::PassAll() {
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > 0 && !failed) {
    const ssize_t n = ::write(fd, at, left);
    if (n > 0) {
      at += n;
      left -= static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      failed = true;
    }
  }
  bytes.clear();
}

// Returns the smallest CPU quota, in whole processors, among the groups listed in membership and
// their ancestors, or 0 when none has one.
int QuotaProcessors(const std::string& root, const std::string& membership) {
  int least = 0;
  auto quota = [&least](long long allowed, long long period) {
    if (allowed <= 0 || period <= 0) return;  // "max" or -1: no quota
    // Rounds up: 150000 allowed per 100000 gives 2 processors.
    const int processors = static_cast<int>((allowed + period - 1) / period);
    if (least == 0 || processors < least) least = processors;
  };
  auto firstLine = [](const std::string& name) {
    std::ifstream file(name);
    std::string line;
    std::getline(file, line);
    return line;
  };
  std::istringstream lines(membership);
  for (std::string line; std::getline(lines, line);) {
    // ID:CONTROLLERS:PATH; the unified hierarchy has no controllers named.
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    bool cpu = false;
    std::istringstream names(controllers);
    // Whole names are compared: "cpu,cpuacct" matches, "cpuset" does not.
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!controllers.empty() && !cpu) continue;
    const std::string mount = controllers.empty() ? root : root + "/" + controllers;
    // A parent group's quota binds its children too, so the walk goes from /a/b through /a to the
    // root.
    for (;;) {
      const std::string dir = mount + (path == "/" ? "" : path);
      if (controllers.empty()) {
        std::istringstream max(firstLine(dir + "/cpu.max"));
        std::string allowed;
        long long period = 0;
        if (max >> allowed >> period && allowed != "max")
          quota(std::atoll(allowed.c_str()), period);
      } else {
        // A file that cannot be read gives an empty line, hence 0, which quota ignores.
        quota(std::atoll(firstLine(dir + "/cpu.cfs_quota_us").c_str()),
              std::atoll(firstLine(dir + "/cpu.cfs_period_us").c_str()));
      }
      if (path.empty() || path == "/") break;
      const size_t slash = path.rfind('/');
      path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
  }
  return least;
}

int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  std::ifstream file("/proc/self/cgroup");
  const std::string membership((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
  const int quota = QuotaProcessors("/sys/fs/cgroup", membership);
  // A quota only lowers the count from the affinity mask.
  if (quota > 0 && quota < count) count = quota;
  return count > 0 ? count : 1;
}

// Each file is created before its fork, so parent and child share it. If a fork fails, pid is -1
// and Take returns false for that worker while the others still run.
WorkerProcesses::WorkerProcesses(int count, const Task& task) {
  workers_.resize(count > 0 ? static_cast<size_t>(count) : 0);
  const pid_t parent = ::getpid();
  for (size_t i = 0; i < workers_.size(); ++i) {
    Worker& w = workers_[i];
    w.fd = ::memfd_create("vornforms-worker", MFD_CLOEXEC);
    if (w.fd < 0) continue;
    w.pid = ::fork();
    if (w.pid == 0) RunWorker(parent, w.fd, static_cast<int>(i), task);
  }
}

WorkerProcesses::~WorkerProcesses() {
  for (Worker& w : workers_) {
    // A taken worker is already reaped and its pid may belong to another process, so it must not
    // be signalled.
    if (w.pid > 0 && !w.taken) {
      ::kill(w.pid, SIGKILL);
      EndedWell(w.pid);
    }
    if (w.map != nullptr) ::munmap(w.map, w.size);
    if (w.fd >= 0) ::close(w.fd);
  }
}

// Blocks until the worker ends, and succeeds at most once per worker. The view points into the
// mapping, so it is valid only while this object lives.
bool WorkerProcesses::Take(int worker, std::string_view& bytes) {
  bytes = {};
  if (worker < 0 || static_cast<size_t>(worker) >= workers_.size()) return false;
  Worker& w = workers_[static_cast<size_t>(worker)];
  if (w.pid <= 0 || w.taken) return false;
  // Set before the wait, so that the destructor leaves the pid alone even when a later step fails.
  w.taken = true;
  struct stat st {};
  if (!EndedWell(w.pid) || ::fstat(w.fd, &st) != 0) return false;
  // An empty output is a success, but mmap rejects a length of zero.
  if (st.st_size == 0) return true;
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                     MAP_PRIVATE | MAP_POPULATE, w.fd, 0);
  if (map == MAP_FAILED) return false;
  w.map = map;
  w.size = static_cast<size_t>(st.st_size);
  bytes = std::string_view(static_cast<const char*>(map), w.size);
  return true;
}

}  // namespace platform
