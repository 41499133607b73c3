// Sessions and their worker processes (see sessions.h).
#include "web/sessions.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "web/frames.h"

extern char** environ;

namespace web {

namespace {

using nlohmann::json;

// The fd a worker finds its socket on.
constexpr int kWorkerFd = 3;
// How long a worker may take to start, and to answer one request (a print
// of every saved set is the longest).
constexpr int kStartMs = 10000;
constexpr int kReplyMs = 120000;

std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Starts the program as a worker on the socket `fd`: exec, not a bare fork
// of this threaded process. Only its socket and the standard error go with
// it.
pid_t Spawn(const WorkerCommand& command, int fd) {
  std::vector<std::string> args = {command.program, "--web-worker=" + std::to_string(kWorkerFd)};
  args.insert(args.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fd, kWorkerFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kWorkerFd + 1);
  // The server's signal mask (SIGINT and SIGTERM waited for by a thread)
  // is not the worker's.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int failed =
      posix_spawn(&pid, command.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? pid : -1;
}

void Reap(pid_t pid) {
  if (pid <= 0) return;
  // A worker told to end, or whose socket is closed, ends at once; one
  // that does not is stopped.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::getrandom(raw.data() + got, bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::abort();  // no randomness: no id may be handed out
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : raw) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

Sessions::Sessions(WorkerCommand command, size_t most, std::chrono::minutes idle)
    : command_(std::move(command)), most_(most), idle_(idle) {}

Sessions::~Sessions() {
  EndAll();
}

std::shared_ptr<Session> Sessions::Create(const std::string& client, const std::string& owner,
                                          std::string& error) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (sessions_.size() >= most_) {
      error = "Too many sessions are open; try again later";
      return nullptr;
    }
  }
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    error = std::string("cannot start a session: ") + std::strerror(errno);
    return nullptr;
  }
  const pid_t pid = Spawn(command_, fds[1]);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    error = "cannot start a session: the program could not be started";
    return nullptr;
  }
  auto session = std::make_shared<Session>();
  session->id = RandomHex(16);
  session->client = client;
  session->csrf = RandomHex(16);
  session->pid = pid;
  session->fd = fds[0];
  session->lastUse = std::chrono::steady_clock::now();
  std::string ready;
  json reply;
  if (!ReadFrame(session->fd, ready, kStartMs) ||
      !(reply = json::parse(ready, nullptr, false)).is_object() || !reply.contains("ready")) {
    error = reply.is_object() && reply.contains("error") && reply["error"].is_string()
                ? reply["error"].get<std::string>()
                : "cannot start a session: the worker did not start";
    End(*session);
    return nullptr;
  }
  if (!Call(*session, {{"op", "start"}, {"owner", owner}}, session->start)) {
    error = "cannot start a session: the worker ended";
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(lock_);
  sessions_[session->id] = session;
  return session;
}

std::shared_ptr<Session> Sessions::Find(const std::string& id, const std::string& client) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second->client != client || client.empty()) return nullptr;
  return it->second;
}

bool Sessions::Call(Session& session, const json& request, json& reply, std::string* bytes) {
  std::lock_guard<std::mutex> guard(session.lock);
  if (session.dead) return false;
  session.lastUse = std::chrono::steady_clock::now();
  std::string text;
  bool ok = WriteFrame(session.fd, Dump(request)) && ReadFrame(session.fd, text, kReplyMs);
  if (ok) {
    reply = json::parse(text, nullptr, false);
    ok = reply.is_object();
  }
  // A print that is done is followed by its document.
  if (ok && bytes != nullptr && reply.value("done", false) && !request.value("raw", false))
    ok = ReadFrame(session.fd, *bytes, kReplyMs);
  if (!ok) {
    session.dead = true;
    ::close(session.fd);
    session.fd = -1;
    Reap(session.pid);
    session.pid = -1;
    std::lock_guard<std::mutex> table(lock_);
    sessions_.erase(session.id);
  }
  return ok;
}

void Sessions::End(Session& session) {
  std::lock_guard<std::mutex> guard(session.lock);
  if (session.fd >= 0) {
    if (!session.dead) WriteFrame(session.fd, Dump({{"op", "end"}}));
    ::close(session.fd);
    session.fd = -1;
  }
  session.dead = true;
  Reap(session.pid);
  session.pid = -1;
}

void Sessions::EndIdle() {
  std::vector<std::shared_ptr<Session>> idle;
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      // A session busy with a request is not idle.
      std::unique_lock<std::mutex> busy(it->second->lock, std::try_to_lock);
      if (busy.owns_lock() && now - it->second->lastUse > idle_) {
        idle.push_back(it->second);
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& session : idle) End(*session);
}

void Sessions::EndAll() {
  std::map<std::string, std::shared_ptr<Session>> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    all.swap(sessions_);
  }
  for (auto& [id, session] : all) End(*session);
}

size_t Sessions::Count() {
  std::lock_guard<std::mutex> guard(lock_);
  return sessions_.size();
}

}  // namespace web
