// The HTTP side of --serve (see server.h).
//
// Every request passes the guards first: without the access token (when one
// is needed) it is refused with 401 before its body is read. A request that
// changes anything is a POST that carries the session's CSRF token and no
// Origin but the server's own. Each session is bound to the client cookie of
// the browser that made it and lives at an address of its own (/s/ID/), so
// that every tab has its own answers.
#include "web/server.h"

#include <signal.h>
#include <stdlib.h>

// Fifty browsers opening the page at once must not find the listening
// queue full (the library's default is 5).
#define CPPHTTPLIB_LISTEN_BACKLOG 128
#include <httplib.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "web/http_security.h"
#include "web/page.h"
#include "web/sessions.h"

namespace web {

namespace {

using nlohmann::json;

// Serves the form over HTTP. Guards settles token and method before a route runs; a route finds
// its session by id and client cookie, and the work goes to the session's worker as JSON through
// Call. GET "/" makes a session and redirects to it, a form post is answered with a whole page or
// a PDF, and the api routes answer JSON. SessionOf, MayChange and Call write the answer themselves
// when they fail, so their callers must just return. RunServer sets up token, sessions and
// handlers before it listens, because the request threads share one Server.
constexpr const char* kClientCookie = "vf_client";
constexpr const char* kTokenCookie = "vf_token";
constexpr long kClientCookieSeconds = 30L * 24 * 3600;  // to be offered the journal back
constexpr size_t kMostSessions = 256;
// The library keeps a thread on a connection for as long as it is open, so this many connections
// are served at once and further ones wait.
constexpr int kHttpThreads = 64;

// Lives in RunServer's frame, and the handlers hold references to it, so it must outlast the
// listening. The token and rawPrint are read without a lock, which holds only while nothing writes
// them after the start.
struct Server {
  httplib::Server http;
  std::unique_ptr<Sessions> sessions;
  std::string token;  // "" when none is needed
  bool rawPrint = false;
  // The sessions of this server save one at a time: many browsers pressing
  // Save at once queue here, each for the few milliseconds a save takes,
  // instead of all waiting on the index's lock, which gives up after two
  // seconds. The lock itself still orders them with other servers and
  // terminal programs.
  std::mutex saves;
};

// The server itself speaks plain HTTP, so a proxy's header is the only sign of TLS. It decides
// nothing but the Secure mark of the cookies.
bool BehindTls(const httplib::Request& req) {
  return req.get_header_value("X-Forwarded-Proto") == "https";
}

// Leaves a body behind, so the error handler in Guards keeps this text instead of its general one.
void Send(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

// By default dump throws on text that is not valid UTF-8; with `replace` such bytes become the
// replacement character and the answer still goes out.
void SendJson(httplib::Response& res, const json& value) {
  res.set_content(value.dump(-1, ' ', false, json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

// The client cookie, made when the browser has none: an id the journal
// knows the browser by, and a secret that binds its sessions to it.
std::string Client(const httplib::Request& req, httplib::Response& res) {
  std::string client = CookieValue(req.get_header_value("Cookie"), kClientCookie);
  // Two groups of 32 hex digits with a dot between, 65 characters in all. Whatever else the
  // browser sends is replaced by a new cookie. RandomHex(16) has to give 32 digits, or no cookie
  // would be recognised on the next visit.
  static const std::regex kShape("[0-9a-f]{32}\\.[0-9a-f]{32}");
  if (std::regex_match(client, kShape)) return client;
  client = RandomHex(16) + "." + RandomHex(16);
  // Sent only when the cookie is made, so its 30 days (2,592,000 seconds) run from then and not
  // from the last visit.
  res.set_header("Set-Cookie",
                 CookieHeader(kClientCookie, client, BehindTls(req), kClientCookieSeconds));
  return client;
}

// Gives the id before the dot and leaves the secret out, so the two can be passed on separately.
std::string OwnerOf(const std::string& client) {
  return client.substr(0, client.find('.'));
}

bool TokenGiven(const Server& server, const httplib::Request& req) {
  if (server.token.empty()) return true;
  const std::string auth = req.get_header_value("Authorization");
  // rfind with position 0 tests the start of the text only, and 7 is the length of "Bearer ". A
  // header with a wrong token is no refusal yet: the cookie is still tried.
  if (auth.rfind("Bearer ", 0) == 0 && SameSecret(auth.substr(7), server.token)) return true;
  return SameSecret(CookieValue(req.get_header_value("Cookie"), kTokenCookie), server.token);
}

// The library puts the parts of a multipart body into files, and the query and urlencoded bodies
// into params. A missing key and an empty value both give "".
std::string FormValue(const httplib::Request& req, const std::string& key) {
  if (req.has_file(key)) return req.get_file_value(key).content;
  if (req.has_param(key)) return req.get_param_value(key);
  return "";
}

// A field's name as the page's inputs have them.
bool IsFieldName(const std::string& key) {
  // "A1" and "B123" match; "action", "csrf" and "save-name" do not, so the form's own controls are
  // never typed as answers.
  static const std::regex kName("[A-Z][0-9]{1,3}");
  return std::regex_match(key, kName);
}

json FormFieldValues(const httplib::Request& req) {
  // Starts as an object, so that a post without fields sends {} and not null. When a key occurs
  // twice the later one wins, and params win over files.
  json values = json::object();
  for (const auto& [key, file] : req.files)
    if (IsFieldName(key)) values[key] = file.content;
  for (const auto& [key, value] : req.params)
    if (IsFieldName(key)) values[key] = value;
  return values;
}

// The session of a request to /s/ID/..., or null after answering it.
std::shared_ptr<Session> SessionOf(Server& server, const httplib::Request& req,
                                   httplib::Response& res) {
  // Only reads the cookie and never makes one: a new cookie could not belong to an existing
  // session.
  const std::string client = CookieValue(req.get_header_value("Cookie"), kClientCookie);
  std::shared_ptr<Session> session = server.sessions->Find(req.matches[1], client);
  if (session == nullptr) {
    // The page's route has an empty second group, the others capture "form" or "api/...". So an
    // old page address leads to a fresh session, while a post or a script's call is told with 410
    // that its session is gone.
    if (req.method == "GET" && req.matches[2].length() == 0) {
      res.set_redirect("/", 303);
    } else {
      res.status = 410;
      res.set_content(RenderMessagePage("This session has ended",
                                        "It was idle too long, or the server was restarted. "
                                        "Answers not saved were kept in the journal."),
                      "text/html; charset=utf-8");
    }
  }
  return session;
}

// A changing request: the session's token, and no other origin.
bool MayChange(const Session& session, const httplib::Request& req, httplib::Response& res,
               const std::string& token) {
  // Both checks must pass. A header the browser did not send arrives as "", and FromOwnPage
  // decides what that means.
  if (!FromOwnPage(req.get_header_value("Origin"), req.get_header_value("Host"),
                   req.get_header_value("Sec-Fetch-Site"))) {
    Send(res, 403, "Refused: the request came from another site");
    return false;
  }
  if (!SameSecret(token, session.csrf)) {
    Send(res, 403, "Refused: the request does not carry this page's token; reload the page");
    return false;
  }
  return true;
}

// `bytes` takes output that is not JSON, such as the PDF of a print. After false the response is
// already filled in, and the caller must not write another.
bool Call(Server& server, Session& session, const json& request, json& reply,
          httplib::Response& res, std::string* bytes = nullptr) {
  if (server.sessions->Call(session, request, reply, bytes)) return true;
  res.status = 410;
  res.set_content(RenderMessagePage("This session has ended",
                                    "Its worker stopped. Answers not saved were kept in the "
                                    "journal."),
                  "text/html; charset=utf-8");
  return false;
}

// The page with the session's answers, after whatever the request did.
void SendPage(Server& server, Session& session, PageView& view, httplib::Response& res) {
  // Asked for after the action, so the page shows its effect. What the action put into the view
  // (refusals, notices, question, focus) is left as it is.
  json state, sets;
  if (!Call(server, session, {{"op", "state"}}, state, res)) return;
  if (!Call(server, session, {{"op", "sets"}}, sets, res)) return;
  view.base = "/s/" + session.id + "/";
  view.csrf = session.csrf;
  view.start = session.start;
  view.state = state;
  view.sets = sets;
  view.left = state.value("left", 0);
  view.rawPrint = server.rawPrint;
  res.set_content(RenderPage(view), "text/html; charset=utf-8");
}

// "print:current" gives "current", "save" gives "", and "delete:A:B" gives "A:B".
std::string AfterColon(const std::string& action) {
  const size_t colon = action.find(':');
  return colon == std::string::npos ? "" : action.substr(colon + 1);
}

// Types the whole form in first, whichever button was pressed, so the action works on what the
// browser shows. Then one action at most is carried out; an unknown or empty one changes nothing
// further and the page comes back.
void PostForm(Server& server, Session& session, const httplib::Request& req,
              httplib::Response& res) {
  PageView view;
  json reply;
  if (!Call(server, session, {{"op", "typeall"}, {"values", FormFieldValues(req)}}, reply, res))
    return;
  // A reply without this member gives a null, which counts as empty just as an empty array does.
  view.refused = reply["refused"];
  if (!view.refused.empty()) view.focus = view.refused[0].value("field", "");
  const std::string action = FormValue(req, "action");
  // A browser posts nothing for an unticked box, so "" means every prompt is wanted and not only
  // the responses.
  const bool only = FormValue(req, "only") == "1";
  view.saveName = FormValue(req, "save-name");
  view.saveTitle = FormValue(req, "save-title");
  const std::string what = AfterColon(action);
  if (action == "save" || action == "save-replace") {
    // One refused value stops the save, since the saved set would differ from what the page shows.
    // The page returns with the cursor in the first refused field.
    if (!view.refused.empty()) {
      view.notices.push_back("Not saved: a value was refused");
    } else {
      std::string title = view.saveTitle;
      // Without a typed title the worker is asked for the one that goes with the name.
      if (title.empty()) {
        json offered;
        if (!Call(server, session, {{"op", "title"}, {"name", view.saveName}}, offered, res))
          return;
        title = offered.value("title", "");
      }
      // Taken only after the title is known, so the queue holds nothing but the save. An early
      // return releases it through the destructor; otherwise it is released before the page is
      // built, so that the next save does not wait for that.
      std::unique_lock<std::mutex> turn(server.saves);
      if (!Call(server, session,
                {{"op", "save"},
                 {"name", view.saveName},
                 {"title", title},
                 {"replace", action == "save-replace"}},
                reply, res))
        return;
      turn.unlock();
      view.notices.push_back(reply.value("message", ""));
      // Nothing is replaced without a Yes: the message moves from the notices to the question, and
      // Yes posts "save-replace" with the whole form. The title found above goes into the page, so
      // that the second post carries it.
      if (reply.value("exists", false)) {
        view.notices.pop_back();
        view.question = reply.value("message", "");
        view.questionYes = "save-replace";
        view.saveTitle = title;
      }
    }
  } else if (action == "clear") {
    // Only asks; the answers stay until "clear-yes" is posted.
    view.question = "Erase the current responses? ";
    view.questionYes = "clear-yes";
  } else if (action == "clear-yes") {
    if (!Call(server, session, {{"op", "clear"}}, reply, res)) return;
    // Without this RefusedMessage would put the refused texts back into the cleared fields.
    view.refused = json::array();
  } else if (action.rfind("retrieve:", 0) == 0 || action.rfind("delete-yes:", 0) == 0) {
    // The condition lets in only "retrieve:" and "delete-yes:", so the first letter tells them
    // apart. The "delete:" test further down cannot catch a "delete-yes:", which has a '-' where
    // the colon would be.
    const char* op = action[0] == 'r' ? "retrieve" : "delete";
    if (!Call(server, session, {{"op", op}, {"name", what}}, reply, res)) return;
    if (!reply.value("done", false))
      view.notices.push_back(reply.value("message", ""));
    else if (action[0] == 'r')
      view.refused = json::array();
  } else if (action.rfind("delete:", 0) == 0) {
    // The name travels inside the action of Yes, so nothing has to be remembered between the two
    // posts.
    view.question = "Okay to delete " + what + "? ";
    view.questionYes = "delete-yes:" + what;
  } else if (action.rfind("help:", 0) == 0) {
    if (!Call(server, session, {{"op", "help"}, {"field", what}}, reply, res)) return;
    view.helpTopic = reply.value("topic", "");
    view.helpText = reply.value("text", "");
    // Moves the cursor to the field the help is about, even when another field was refused.
    view.focus = what;
  } else if (action == "show") {
    if (!Call(server, session, {{"op", "show"}, {"only", only}}, reply, res)) return;
    for (const json& page : reply["pages"]) view.showPages.push_back(page.get<std::string>());
  } else if (action.rfind("print:", 0) == 0 || action.rfind("raw:", 0) == 0) {
    // "raw:all" gives raw and all, "print:current" neither.
    const bool raw = action[0] == 'r';
    std::string pdf;
    if (!Call(server, session,
              {{"op", "print"}, {"all", what == "all"}, {"only", only}, {"raw", raw}}, reply, res,
              &pdf))
      return;
    // The one action answered without the page. A failed print and everything sent to the printer
    // go on to SendPage with a notice.
    if (reply.value("done", false) && !raw) {
      res.set_header("Content-Disposition", "inline; filename=\"form.pdf\"");
      res.set_content(pdf, "application/pdf");
      return;
    }
    view.notices.push_back(reply.value("done", false) ? "Sent to the printer"
                                                      : reply.value("message", ""));
  } else if (action == "journal-yes" || action == "journal-no") {
    // A No is sent to the worker as well, as back = false.
    if (!Call(server, session, {{"op", "journal"}, {"back", action == "journal-yes"}}, reply, res))
      return;
  }
  SendPage(server, session, view, res);
}

// Everything here lies behind Guards, the style sheet and the script included. In the session
// routes group 1 is the id and group 2 the rest of the path; SessionOf relies on both.
void Routes(Server& server) {
  httplib::Server& http = server.http;
  http.Get("/page.css", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kPageCss, "text/css; charset=utf-8");
  });
  http.Get("/page.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kPageJs, "text/javascript; charset=utf-8");
  });
  http.Get("/", [&server](const httplib::Request& req, httplib::Response& res) {
    // Has to come before Create, which binds the session to this cookie. A new cookie leaves with
    // the redirect itself, so the browser already has it when it asks for the session's page.
    const std::string client = Client(req, res);
    std::string error;
    std::shared_ptr<Session> session = server.sessions->Create(client, OwnerOf(client), error);
    if (session == nullptr) {
      res.status = 503;
      res.set_content(RenderMessagePage("No session", error), "text/html; charset=utf-8");
      return;
    }
    res.set_redirect("/s/" + session->id + "/", 303);
  });
  // The closing slash is part of the pattern: "/s/ID" without it matches no route.
  http.Get(R"(/s/([0-9a-f]{32})/()?)",
           [&server](const httplib::Request& req, httplib::Response& res) {
             std::shared_ptr<Session> session = SessionOf(server, req, res);
             if (session == nullptr) return;
             PageView view;
             SendPage(server, *session, view, res);
           });
  http.Post(R"(/s/([0-9a-f]{32})/(form))",
            [&server](const httplib::Request& req, httplib::Response& res) {
              std::shared_ptr<Session> session = SessionOf(server, req, res);
              // A null session is already answered and ends the test here, so MayChange never sees
              // one. The token comes from a hidden input, as a form cannot set a header.
              if (session == nullptr || !MayChange(*session, req, res, FormValue(req, "csrf")))
                return;
              PostForm(server, *session, req, res);
            });
  // The script's calls: a value typed into a field, the help of a field,
  // the title a name has in the index.
  http.Post(R"(/s/([0-9a-f]{32})/(api/field))", [&server](const httplib::Request& req,
                                                          httplib::Response& res) {
    std::shared_ptr<Session> session = SessionOf(server, req, res);
    if (session == nullptr || !MayChange(*session, req, res, req.get_header_value("X-CSRF-Token")))
      return;
    // With exceptions off, a body that is not JSON gives a discarded value. That is no object, so
    // it ends in the same 400 as a missing or mistyped member.
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("field") || !body["field"].is_string() ||
        !body.contains("value") || !body["value"].is_string()) {
      Send(res, 400, "A field request is {\"field\": NAME, \"value\": TEXT}");
      return;
    }
    json reply;
    if (!Call(server, *session,
              {{"op", "type"}, {"field", body["field"]}, {"value", body["value"]}}, reply, res))
      return;
    SendJson(res, reply);
  });
  // This route and the next ask for no CSRF token, so an operation that changes something does not
  // belong in them.
  http.Get(R"(/s/([0-9a-f]{32})/(api/help))",
           [&server](const httplib::Request& req, httplib::Response& res) {
             std::shared_ptr<Session> session = SessionOf(server, req, res);
             json reply;
             if (session == nullptr ||
                 !Call(server, *session, {{"op", "help"}, {"field", req.get_param_value("field")}},
                       reply, res))
               return;
             SendJson(res, reply);
           });
  http.Get(R"(/s/([0-9a-f]{32})/(api/title))",
           [&server](const httplib::Request& req, httplib::Response& res) {
             std::shared_ptr<Session> session = SessionOf(server, req, res);
             json reply;
             if (session == nullptr ||
                 !Call(server, *session, {{"op", "title"}, {"name", req.get_param_value("name")}},
                       reply, res))
               return;
             SendJson(res, reply);
           });
}

// Handled ends the request with the answer given here; Unhandled lets it go on to the routes.
void Guards(Server& server) {
  httplib::Server& http = server.http;
  http.set_pre_routing_handler([&server](const httplib::Request& req, httplib::Response& res) {
    // The printed URL carries the token once; from then on its cookie does.
    if (!server.token.empty() && req.method == "GET" && req.path == "/" && req.has_param("token") &&
        SameSecret(req.get_param_value("token"), server.token)) {
      // An age of 0 makes this a cookie of the browser's session, and the redirect leads to an
      // address without the token.
      res.set_header("Set-Cookie", CookieHeader(kTokenCookie, server.token, BehindTls(req), 0));
      res.set_redirect("/", 303);
      return httplib::Server::HandlerResponse::Handled;
    }
    // Comes before the check of the method, so a request without the token gets 401 whatever its
    // method is.
    if (!TokenGiven(server, req)) {
      res.set_header("WWW-Authenticate", "Bearer");
      Send(res, 401, "Access token required: open the address the server printed at start");
      return httplib::Server::HandlerResponse::Handled;
    }
    // HEAD is let through because the library answers it with the GET handlers.
    if (req.method != "GET" && req.method != "POST" && req.method != "HEAD") {
      Send(res, 405, "Only GET and POST are answered here");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    for (const auto& [name, value] : SecurityHeaders()) res.set_header(name, value);
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Answers that already have their text or page keep it. The rest are refusals of the library
    // itself, such as an unknown path or a body that is too large.
    if (!res.body.empty()) return;
    const char* text = res.status == 413   ? "Refused: the request is larger than 64 KiB"
                       : res.status == 404 ? "Not found"
                       : res.status == 400 ? "Bad request"
                                           : "The request was refused";
    Send(res, res.status, text);
    for (const auto& [name, value] : SecurityHeaders()) res.set_header(name, value);
  });
  // 64 * 1024 is 65536 bytes; the 413 text above names this limit and has to change with it.
  http.set_payload_max_length(kMostBodyBytes);
  // A client that sends or reads nothing for this long is dropped, so slow
  // clients cannot hold the threads.
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  // An idle connection gives its thread back after five seconds, and a busy one after 100
  // requests, so that waiting browsers get a turn.
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(100);
  // The library owns the pool made here and deletes it when listening ends.
  http.new_task_queue = [] { return new httplib::ThreadPool(kHttpThreads); };
}

// Options not given are left out. The "--" ends the options, so a prompt file whose name begins
// with a dash is still taken as a file; the form file must follow the prompt file.
WorkerCommand MakeWorkerCommand(const session::CommandLine& line, const std::string& programPath) {
  WorkerCommand command;
  command.program = programPath;
  if (line.accents) command.args.push_back("--accents");
  if (line.printerGiven) command.args.push_back("--printer=" + line.printer);
  if (!line.printFormat.empty()) command.args.push_back("--print-format=" + line.printFormat);
  if (!line.paper.empty()) command.args.push_back("--paper=" + line.paper);
  command.args.push_back("--");
  command.args.push_back(line.promptFile);
  if (!line.formFile.empty()) command.args.push_back(line.formFile);
  return command;
}

}  // namespace

// Gives 1 when the start fails, with the reason on stderr, and 0 after an orderly stop.
int RunServer(const session::CommandLine& line, const std::string& programPath) {
  ListenAddress address;
  std::string error;
  if (!ParseListenAddress(line.serveAddress, address, error)) {
    std::fprintf(stderr, "vornforms: %s\n", error.c_str());
    return 1;
  }
  Server server;
  // A token file counts on a loopback address too. Without one, any other address gets a token
  // made anew at each start, and a loopback address keeps "", which TokenGiven takes as none
  // needed.
  if (!line.tokenFile.empty()) {
    if (!ReadTokenFile(line.tokenFile, server.token, error)) {
      std::fprintf(stderr, "vornforms: %s\n", error.c_str());
      return 1;
    }
  } else if (!IsLoopback(address.host)) {
    server.token = RandomHex(16);
  }
  server.rawPrint = line.printerGiven;
  server.sessions = std::make_unique<Sessions>(MakeWorkerCommand(line, programPath), kMostSessions,
                                               std::chrono::minutes(line.idleMinutes));
  // One session first: a prompt or form file that fails to load is told
  // now, not to the first browser.
  {
    // "probe" does not have the shape of a client cookie, so no browser is ever given this name.
    // The session is ended again before the server listens.
    std::shared_ptr<Session> probe = server.sessions->Create("probe", "", error);
    if (probe == nullptr) {
      std::fprintf(stderr, "vornforms: %s\n", error.c_str());
      return 1;
    }
    server.sessions->EndAll();
  }
  Guards(server);
  Routes(server);

  // SIGINT and SIGTERM end the server through a thread of its own; the
  // sessions end with it.
  sigset_t stops;
  // Blocked before the threads below and the library's pool are started, since threads inherit the
  // mask. A thread with the signals open would let them kill the process before the sessions are
  // ended; sigwait also needs them blocked.
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  // Only an IPv6 address has a colon here, as the port and the brackets were taken off by the
  // parsing. The family must be set before the bind.
  if (address.host.find(':') != std::string::npos) server.http.set_address_family(AF_INET6);
  // Kept apart from the serving, so that a port in use is reported before any address is printed.
  // The library's bind also opens the queue, so a browser that comes right after the printed line
  // waits instead of being refused.
  if (!server.http.bind_to_port(address.host, address.port)) {
    std::fprintf(stderr, "vornforms: cannot listen on %s:%d\n", address.host.c_str(), address.port);
    return 1;
  }
  const std::string host =
      address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
  std::printf("vornforms: serving %s on http://%s:%d/%s\n", line.promptFile.c_str(), host.c_str(),
              address.port, server.token.empty() ? "" : ("?token=" + server.token).c_str());
  // Into a pipe or a file the output is buffered in blocks, and without the flush a reader would
  // not see the address while the server runs.
  std::fflush(stdout);

  std::mutex lock;
  std::condition_variable stopped;
  bool done = false;
  // Holds the lock except while it waits, so `done` is read safely. It wakes every 30 seconds or
  // when notified, so an idle session may end up to about that much late; an extra wake only looks
  // once more.
  std::thread idle([&] {
    std::unique_lock<std::mutex> guard(lock);
    while (!done) {
      stopped.wait_for(guard, std::chrono::seconds(30));
      server.sessions->EndIdle();
    }
  });
  // Waits in an ordinary thread instead of a signal handler, where stopping the server would not
  // be allowed. The stop makes the listening call below return.
  std::thread signals([&] {
    int sig = 0;
    sigwait(&stops, &sig);
    server.http.stop();
  });
  // Blocks until the server is stopped.
  server.http.listen_after_bind();
  {
    // Set under the lock, or the idle thread could find it false, miss the notice that follows and
    // sleep for its full 30 seconds.
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  stopped.notify_all();
  // Both threads use variables of this frame, so they must be joined before it is left.
  idle.join();
  // The signal thread is waiting still when the server stopped otherwise.
  pthread_kill(signals.native_handle(), SIGTERM);
  signals.join();
  // Comes after the joins, so that no EndIdle runs beside it.
  server.sessions->EndAll();
  return 0;
}

}  // namespace web
