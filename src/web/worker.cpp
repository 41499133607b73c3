// A session's worker (see worker.h): requests in, the engine's answers out.
#include "web/worker.h"

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "web/engine.h"
#include "web/frames.h"

namespace web {

namespace {

using nlohmann::json;

// A key that is absent or holds something other than a string reads as "", so the branches of
// Handle take both alike and a wrongly typed member cannot throw.
std::string Text(const json& request, const char* key) {
  const auto it = request.find(key);
  return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON true counts: the number 1 or the string "true" reads as false, as does a missing
// key.
bool Flag(const json& request, const char* key) {
  const auto it = request.find(key);
  return it != request.end() && it->is_boolean() && it->get<bool>();
}

// Strips spaces at both ends and nothing else; text of spaces alone gives "". For "  ab " the
// first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters are taken.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

json FieldsJson() {
  json fields = json::array();
  for (const engine::Field& f : engine::Fields()) {
    fields.push_back({{"name", f.name},
                      {"label", f.label},
                      {"picture", f.picture},
                      {"kind", engine::KindName(f.kind)},
                      {"places", f.places},
                      {"text", f.text},
                      {"hasData", f.hasData},
                      {"message", f.message},
                      {"shown", f.shown},
                      {"computed", f.computed}});
  }
  return fields;
}

// Read from the engine at the time of the call, so the branches that change answers call it after
// the change and their reply shows the result.
json State() {
  return {{"fields", FieldsJson()}, {"responseTitle", engine::ResponseTitle()}};
}

// The page's whole form: every value typed in screen order, those the field
// holds already passed over, so that a value refused once is not reported
// again for a field nobody touched.
json TypeAll(const json& values) {
  json refused = json::array();
  if (!values.is_object()) return refused;
  for (const engine::Field& f : engine::Fields()) {
    if (f.computed) continue;
    const auto it = values.find(f.name);
    if (it == values.end() || !it->is_string()) continue;
    const std::string value = it->get<std::string>();
    // Padding does not count as a change: "Ann Smith" against a held "Ann Smith " is skipped. The
    // second test covers a field without data whose text is not blank, such as "  /  /  ", which
    // trims to "/  /" and would not match an empty value.
    if (Trimmed(value) == Trimmed(f.text) || (value.empty() && !f.hasData)) continue;
    const engine::Typed typed = engine::TypeValue(f.name, value);
    if (!typed.accepted)
      refused.push_back({{"field", f.name}, {"value", value}, {"message", typed.message}});
  }
  // Once for the whole form rather than after each field, and also when some values were refused.
  engine::KeepJournal();
  return refused;
}

json Handle(const json& request, std::string& bytes, bool& end) {
  const std::string op = Text(request, "op");
  if (op == "start") {
    const bool journal = engine::StartJournal(Text(request, "owner"));
    json reply = State();
    reply["title"] = engine::PromptTitle();
    reply["formTitle"] = engine::FormTitle();
    reply["journal"] = journal;
    reply["left"] = engine::LeftJournals();
    return reply;
  }
  if (op == "state") {
    json reply = State();
    reply["left"] = engine::LeftJournals();
    return reply;
  }
  if (op == "type") {
    const engine::Typed typed = engine::TypeValue(Text(request, "field"), Text(request, "value"));
    engine::KeepJournal();
    json reply = State();
    reply["accepted"] = typed.accepted;
    reply["message"] = typed.message;
    reply["stored"] = typed.stored;
    return reply;
  }
  if (op == "typeall") {
    // The contains test is needed because [] on a const object must not be given a missing key.
    // The null used instead makes TypeAll return an empty list.
    json refused = TypeAll(request.contains("values") ? request["values"] : json());
    json reply = State();
    reply["refused"] = std::move(refused);
    return reply;
  }
  if (op == "title") return {{"title", engine::OfferedTitle(Text(request, "name"))}};
  if (op == "save") {
    const engine::SaveResult saved =
        engine::Save(Text(request, "name"), Text(request, "title"), Flag(request, "replace"));
    json reply = State();
    reply["saved"] = saved.saved;
    reply["exists"] = saved.exists;
    reply["message"] = saved.message;
    return reply;
  }
  if (op == "sets") {
    std::vector<engine::Set> sets;
    std::string notice;
    const bool read = engine::ListSets(sets, notice);
    json list = json::array();
    for (const engine::Set& s : sets)
      list.push_back({{"name", s.name}, {"date", s.date}, {"time", s.time}, {"title", s.title}});
    return {{"sets", list}, {"notice", notice}, {"read", read}};
  }
  if (op == "retrieve" || op == "delete") {
    const std::string name = Text(request, "name");
    // Both return the reason for a failure, and empty text means success. The reply has "done" but
    // no frame after it, so Sessions::Call must be given no `bytes` here, or it would wait for one
    // and end the session.
    const std::string problem = op == "retrieve" ? engine::Retrieve(name) : engine::Delete(name);
    json reply = State();
    reply["done"] = problem.empty();
    reply["message"] = problem;
    return reply;
  }
  if (op == "clear") {
    engine::Clear();
    return State();
  }
  if (op == "print") {
    std::string error;
    const bool all = Flag(request, "all");
    const bool only = Flag(request, "only");
    const bool done = Flag(request, "raw") ? engine::PrintRaw(all, only, error)
                                           : engine::PrintPdf(all, only, bytes, error);
    // A frame sent after a reply with "done" false would be left unread by Sessions::Call and
    // taken for the reply to the next request. A raw print leaves `bytes` empty for the same
    // reason.
    if (!done) bytes.clear();
    return {{"done", done}, {"message", error}};
  }
  if (op == "show") return {{"pages", engine::ShowPages(Flag(request, "only"))}};
  if (op == "help") {
    std::string topic;
    const std::string text = engine::HelpText(Text(request, "field"), topic);
    return {{"topic", topic}, {"text", text}};
  }
  if (op == "journal") {
    const bool back = engine::TakeLeftJournal(Flag(request, "back"));
    json reply = State();
    reply["back"] = back;
    reply["left"] = engine::LeftJournals();
    return reply;
  }
  if (op == "end") {
    engine::EndJournal();
    end = true;
    return {{"ended", true}};
  }
  return {{"error", "unknown request"}};
}

}  // namespace

std::string HandleWorkerRequest(const std::string& request, std::string& bytes, bool& end) {
  // RunWorker passes the same string for every request, so a document left from an earlier print
  // would otherwise be sent again.
  bytes.clear();
  end = false;
  // Text that does not parse gives a discarded value, which is not an object, so one test catches
  // it along with arrays and plain values.
  const json parsed = json::parse(request, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return json{{"error", "not a JSON object"}}.dump();
  // What the engine hands back is the PC character set made UTF-8, and the
  // page's values were checked as UTF-8 on the way in: replacing is only a
  // guard.
  return Handle(parsed, bytes, end).dump(-1, ' ', false, json::error_handler_t::replace);
}

int RunWorker(const session::CommandLine& line, const std::string& programPath) {
  const int fd = line.workerFd;
  std::string message;
  if (!engine::Start(line, programPath, message)) {
    // Takes the place of the "ready" frame; Sessions::Create shows this text as the reason the
    // session could not start.
    WriteFrame(fd, json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace));
    return 1;
  }
  // Sessions::Create waits for this frame before it sends "start", so it must go out before the
  // first read.
  WriteFrame(fd, json{{"ready", true}}.dump());
  std::string request, bytes;
  for (bool end = false; !end;) {
    if (!ReadFrame(fd, request)) break;  // the server is gone
    const std::string reply = HandleWorkerRequest(request, bytes, end);
    if (!WriteFrame(fd, reply)) break;
    // The reply goes first because the server decides from it whether to read a second frame.
    // After "end" both writes still run, since the loop tests `end` only afterwards.
    if (!bytes.empty() && !WriteFrame(fd, bytes)) break;
  }
  ::close(fd);
  // A lost connection also ends with 0; only an engine that did not start gives 1.
  return 0;
}

}  // namespace web
