// The page of a browser session: the prompt file's title, every screen
// prompt as a labelled input in screen order, the computed fields, the
// commands' buttons, the saved sets and whatever the last request has to
// say. It is one HTML form, so that it works with its script turned off;
// every value in it is escaped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct PageView {
  std::string base;        // the session's address, "/s/ID/"
  std::string csrf;        // the session's request token
  nlohmann::json start;    // the worker's "start" reply: titles, journal kept
  nlohmann::json state;    // fields and the response title
  nlohmann::json sets;     // the saved sets, as "sets" lists them
  nlohmann::json refused;  // [{field, value, message}] of the last post
  std::vector<std::string> notices;
  std::string focus;  // the field the cursor stays in
  // A question the last request asks: its text and the action of its Yes.
  std::string question, questionYes;
  std::string saveName, saveTitle;
  std::string helpTopic, helpText;
  std::vector<std::string> showPages;
  int left = 0;  // journals of this browser to offer back
  bool rawPrint = false;
};

// The text with & < > " ' as character references.
std::string Escape(std::string_view text);

std::string RenderPage(const PageView& view);

// A page of its own for a refusal or an ended session.
std::string RenderMessagePage(const std::string& title, const std::string& text);

}  // namespace web
