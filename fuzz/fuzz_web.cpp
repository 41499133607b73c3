// Fuzzes the browser front-end's request handling: the input is a request
// to a session's worker (JSON as the server frames it) on a small prompt
// file with a field of every kind, and, split at its first newline, what
// the guards read from a request's headers. Whatever the input, the worker
// answers with a JSON object and the guards neither crash nor accept what
// they must not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "every_kind.h"
#include "session/file_names.h"
#include "session/start_up.h"
#include "web/engine.h"
#include "web/http_security.h"
#include "web/page.h"
#include "web/worker.h"

namespace {

bool Ready() {
  static bool ready = false;
  if (ready) return true;
  if (!fuzz::EnterEveryKindDirectory("fuzz-web")) return false;
  session::DeriveFileNames("F", nullptr);
  session::CommandLine line;
  std::string message;
  if (!web::engine::Start(line, "", message)) return false;
  ready = true;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Ready()) std::abort();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string header = input.substr(0, newline);
  const std::string request = newline == std::string::npos ? input : input.substr(newline + 1);

  web::ListenAddress address;
  std::string error;
  if (web::ParseListenAddress(header, address, error) && (address.port < 1 || address.port > 65535))
    std::abort();
  web::CookieValue(header, "vf_client");
  if (web::SameOrigin(header, "") || web::SameSecret(header, "")) std::abort();
  if (web::Escape(header).find('<') != std::string::npos) std::abort();

  // The journal and printing to a printer are not for a fuzzer to drive.
  const nlohmann::json parsed = nlohmann::json::parse(request, nullptr, false);
  if (parsed.is_object() && parsed.contains("op") && parsed["op"].is_string()) {
    const std::string op = parsed["op"];
    if (op == "end" || op == "start" || op == "journal" || op == "save" || op == "delete" ||
        op == "print")
      return 0;
  }
  std::string bytes;
  bool end = false;
  const std::string reply = web::HandleWorkerRequest(request, bytes, end);
  if (!nlohmann::json::parse(reply, nullptr, false).is_object()) std::abort();
  return 0;
}
