// The browser sessions of a server: each one a worker process (see
// worker.h) with its own answers, found by an unguessable id and bound to
// the browser whose client cookie made it. A session idle for longer than
// the idle time ends, and every session ends when the server stops; the
// answers not saved stay in the journal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace web {

struct Session {
  std::string id;      // in the page's address
  std::string client;  // the client cookie that made it
  std::string csrf;    // carried by every request that changes something
  pid_t pid = -1;
  int fd = -1;
  std::mutex lock;  // one request at a time
  std::chrono::steady_clock::time_point lastUse;
  bool dead = false;
  nlohmann::json start;  // the worker's reply to "start"
};

struct WorkerCommand {
  std::string program;            // the program to run: this one
  std::vector<std::string> args;  // its options and files, after --web-worker=FD
};

class Sessions {
 public:
  Sessions(WorkerCommand command, size_t most, std::chrono::minutes idle);
  ~Sessions();
  Sessions(const Sessions&) = delete;
  Sessions& operator=(const Sessions&) = delete;

  // A new session for `client` (its worker started and its answers empty,
  // or offered back from the journal); null with the reason when no worker
  // could be started or `most` sessions are running.
  std::shared_ptr<Session> Create(const std::string& client, const std::string& owner,
                                  std::string& error);
  // The live session `id` of `client`; null when there is none.
  std::shared_ptr<Session> Find(const std::string& id, const std::string& client);
  // One request to the session's worker and its reply; `bytes` gets the
  // frame that follows a reply that has one. False when the worker is gone
  // (the session has then ended).
  bool Call(Session& session, const nlohmann::json& request, nlohmann::json& reply,
            std::string* bytes = nullptr);
  // Ends the sessions idle for longer than the idle time.
  void EndIdle();
  // Ends every session.
  void EndAll();
  size_t Count();

 private:
  void End(Session& session);
  WorkerCommand command_;
  size_t most_;
  std::chrono::minutes idle_;
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<Session>> sessions_;
};

// `bytes` random bytes as hexadecimal digits, from the system's generator.
std::string RandomHex(size_t bytes);

}  // namespace web
