// The session's page (see page.h).
#include "web/page.h"

#include <string>

#include "session/journal.h"
#include "session/print_answers.h"

namespace web {

namespace {

using nlohmann::json;

// Builds the session page and the plain message pages as strings and keeps nothing between calls.
// RenderPage reads the worker's JSON replies through Str and Flag, which turn a missing or
// mistyped member into "" or false, so an incomplete reply still gives a page. It writes one form
// with the fields in the order of the state, then, after the form's end, the saved sets, whose
// buttons belong to the form by its id. Text goes into the markup through Escape, or through Attr
// where it is an attribute's value.
std::string Str(const json& value, const char* key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// True only for a JSON true: a missing member, a null, the number 1 and the string "true" all
// count as false.
bool Flag(const json& value, const char* key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_boolean() && it->get<bool>();
}

// Supplies both quotes, so callers write name= directly before it. A quote inside the text becomes
// a reference and cannot end the attribute early.
std::string Attr(std::string_view text) {
  return "\"" + Escape(text) + "\"";
}

// What an input shows: a field with nothing at its places shows its
// literals as the placeholder instead, so typing starts at the first place.
std::string ShownValue(const json& field) {
  // The text of a field without data is only its literals. It must not become the value, or the
  // next post would send the literals back as an answer; RenderField makes it the placeholder.
  if (!Flag(field, "hasData")) return "";
  std::string text = Str(field, "text");
  const bool number = Str(field, "kind") == "number" || Flag(field, "computed");
  // Trailing blanks go for every kind, leading ones only for numbers and computed fields: "  12 "
  // shows as "12" for a number and as "  12" otherwise. A text of blanks alone becomes "", and the
  // erase below then removes nothing.
  const size_t last = text.find_last_not_of(' ');
  text = last == std::string::npos ? "" : text.substr(0, last + 1);
  if (number) text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The first entry for the field wins. `value` is overwritten only when there is one, so the
// caller's value stands otherwise; `found` is separate because a refusal may have an empty
// message.
std::string RefusedMessage(const json& refused, const std::string& name, std::string& value,
                           bool& found) {
  found = false;
  // A page that follows no post has a null here, not an array.
  if (!refused.is_array()) return "";
  for (const json& r : refused) {
    if (Str(r, "field") == name) {
      found = true;
      value = Str(r, "value");
      return Str(r, "message");
    }
  }
  return "";
}

// The ids row-, f- and msg- plus the field's name tie the row, the label, the input and its
// message together. The input's own name is the bare field name, which is how FormFieldValues
// picks the answers out of a post.
void RenderField(std::string& html, const PageView& view, const json& f) {
  const std::string name = Str(f, "name");
  const std::string picture = Str(f, "picture");
  const bool computed = Flag(f, "computed");
  std::string value = ShownValue(f);
  bool refused = false;
  // For a refused field this replaces the value with what was typed, so that the text can be
  // corrected beside its message.
  const std::string problem = RefusedMessage(view.refused, name, value, refused);
  // The width in characters: 12 for a computed field, the picture's length when there is one, 20
  // without a picture. It is the visible size, and for a typed field the longest input too.
  const size_t width = computed ? 12 : std::max<size_t>(picture.empty() ? 20 : picture.size(), 1);
  // A field that is not shown is still written, only hidden, so its input stays in the form and is
  // posted with the others. Computed fields are visible whatever their "shown" says.
  html += "<div class=\"field" + std::string(computed ? " computed" : "") +
          "\" id=" + Attr("row-" + name) + (Flag(f, "shown") || computed ? "" : " hidden") + ">";
  html += "<label for=" + Attr("f-" + name) + ">" + Escape(Str(f, "label")) + "</label>";
  html += "<input id=" + Attr("f-" + name) + " name=" + Attr(name) + " value=" + Attr(value);
  if (computed) {
    html += " readonly tabindex=\"-1\"";
  } else {
    html += " maxlength=" + Attr(std::to_string(width)) + " data-picture=" + Attr(picture) +
            " data-places=" + Attr(Str(f, "places"));
    // The literals in place while nothing is typed: "(   )   -    ".
    if (!picture.empty() && Str(f, "places").find('0') != std::string::npos)
      html += " placeholder=" + Attr(Flag(f, "hasData") ? "" : Str(f, "text"));
  }
  html += " size=" + Attr(std::to_string(width)) + " data-kind=" + Attr(Str(f, "kind")) +
          " data-message=" + Attr(Str(f, "message")) + " aria-describedby=" + Attr("msg-" + name) +
          " autocomplete=\"off\" spellcheck=\"false\"";
  // Follows `refused` and not the message, so a refusal without a text still marks the input.
  if (refused) html += " aria-invalid=\"true\"";
  if (view.focus == name) html += " autofocus";
  html += ">";
  // An ordinary submit button, so help works without the script: the post carries "help:NAME" and
  // comes back with the help text in the page.
  if (!computed) {
    html += "<button class=help name=action value=" + Attr("help:" + name) +
            " title=\"Help (F1)\" tabindex=\"-1\">?</button>";
  }
  // Written even when there is no problem, because aria-describedby above names this element.
  html += "<p class=\"refused\" id=" + Attr("msg-" + name) + " role=\"alert\">" + Escape(problem) +
          "</p></div>\n";
}

void RenderSets(std::string& html, const PageView& view) {
  html += "<section class=sets aria-labelledby=sets-title><h2 id=sets-title>Answer sets</h2>";
  const std::string notice = Str(view.sets, "notice");
  if (!notice.empty()) html += "<p class=notice>" + Escape(notice) + "</p>";
  // The member is tested first: [] on a const json object requires the key to exist.
  const json sets = view.sets.contains("sets") ? view.sets["sets"] : json::array();
  if (!sets.empty()) {
    // The filter has no name and stands outside the form, so what is typed in it is never posted.
    html +=
        "<input id=filter type=search placeholder=\"Filter by name or title\" "
        "aria-label=\"Filter the answer sets\" hidden>"
        "<div class=table><table><thead><tr><th>Name</th><th>Date</th><th>Time</th><th>Title</th>"
        "<th></th></tr></thead><tbody>";
    for (const json& s : sets) {
      // The name returns inside the button's value. AfterColon cuts at the first colon only, so a
      // name that holds a colon itself comes back whole.
      const std::string name = Str(s, "name");
      html +=
          "<tr><td>" + Escape(name) + "</td><td>" + Escape(Str(s, "date")) + "</td><td>" +
          Escape(Str(s, "time")) + "</td><td>" + Escape(Str(s, "title")) +
          "</td><td class=actions><button form=answers name=action value=" +
          Attr("retrieve:" + name) +
          ">Retrieve</button> <button form=answers name=action value=" + Attr("delete:" + name) +
          ">Delete</button></td></tr>";
    }
    html += "</tbody></table></div>";
  }
  html += "</section>\n";
}

}  // namespace

// Goes byte by byte; the five characters are ASCII, so the bytes of longer UTF-8 characters pass
// unchanged. Call it once for each text: a second pass would turn "&lt;" into "&amp;lt;" and show
// the reference itself.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RenderPage(const PageView& view) {
  const std::string title = Str(view.start, "title");
  std::string html =
      "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8>"
      "<meta name=viewport content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escape(title) +
      "</title><link rel=stylesheet href=\"/page.css\"><script src=\"/page.js\" defer></script>"
      "</head>\n<body data-base=" +
      Attr(view.base) + " data-csrf=" + Attr(view.csrf) + ">\n<header><h1>" + Escape(title) +
      "</h1><p class=form-title>" + Escape(Str(view.start, "formTitle")) + "</p>";
  const std::string responseTitle = Str(view.state, "responseTitle");
  if (!responseTitle.empty())
    html += "<p class=set-title>Answers: " + Escape(responseTitle) + "</p>";
  // The multipart encoding is why FormValue looks among the files first. With novalidate the
  // browser's own checks do not hold back a post; the worker judges the values.
  html += "</header>\n<main>\n<form id=answers method=post action=" + Attr(view.base + "form") +
          " enctype=\"multipart/form-data\" novalidate>"
          "<input type=hidden name=csrf value=" +
          Attr(view.csrf) + ">\n";
  if (!Flag(view.start, "journal"))
    html +=
        "<p class=notice>Every journal slot is in use: answers not saved are not kept if the "
        "server stops.</p>";
  // SendPage takes `left` from each state reply, so the question returns for as long as the worker
  // reports journals.
  if (view.left > 0) {
    html += "<div class=question role=alertdialog><p>" + Escape(session::kJournalQuestion) +
            "</p><button name=action value=journal-yes accesskey=y>Yes</button> "
            "<button name=action value=journal-no accesskey=n>No</button></div>\n";
  }
  if (!view.question.empty()) {
    // Yes posts the action that PostForm chose. No posts "none", which matches no action there, so
    // the page simply comes back with the answers typed so far.
    html +=
        "<div class=question role=alertdialog><p>" + Escape(view.question) +
        "</p><button name=action value=" + Attr(view.questionYes) +
        " accesskey=y>Yes</button> <button name=action value=none accesskey=n>No</button></div>\n";
  }
  for (const std::string& notice : view.notices)
    html += "<p class=notice role=status>" + Escape(notice) + "</p>\n";
  html += "<div class=fields>\n";
  const json fields = view.state.contains("fields") ? view.state["fields"] : json::array();
  for (const json& f : fields) RenderField(html, view, f);
  html += "</div>\n<p id=message-line class=message-line aria-live=polite></p>\n";
  html +=
      "<fieldset class=save><legend>Save these answers</legend>"
      "<label for=save-name>Name</label><input id=save-name name=save-name maxlength=12 "
      "size=12 autocomplete=off value=" +
      Attr(view.saveName) +
      "><label for=save-title>Title</label><input id=save-title name=save-title "
      "maxlength=40 size=40 autocomplete=off value=" +
      Attr(view.saveTitle) + "></fieldset>\n";
  // The print buttons open a tab of their own because their answer is a PDF; the raw ones below
  // stay in this tab, as they are answered with the page.
  html +=
      "<div class=buttons>"
      "<button name=action value=save accesskey=s><u>S</u>ave</button>"
      "<button name=action value=clear accesskey=c><u>C</u>lear</button>"
      "<button name=action value=show accesskey=w>Sho<u>w</u></button>"
      "<button name=action value=print:current accesskey=p formtarget=_blank><u>P</u>rint</button>"
      "<button name=action value=print:all accesskey=a formtarget=_blank>Print <u>a</u>ll "
      "sets</button>";
  if (view.rawPrint) {
    html +=
        "<button name=action value=raw:current>To the printer</button>"
        "<button name=action value=raw:all>All sets to the printer</button>";
  }
  // The label is the first 24 characters of the question, so a change of its wording must keep a
  // sensible text within that length.
  html += "<label class=check><input type=checkbox name=only value=1> " +
          Escape(std::string(session::kResponsesOnlyQuestion).substr(0, 24)) + "</label></div>\n";
  html += "</form>\n";
  RenderSets(html, view);
  // A topic without a text means the help was asked for but not found, and says so. With both
  // empty the section is still written, hidden and with an empty pre.
  if (!view.helpText.empty() || !view.helpTopic.empty()) {
    html += "<section id=help class=help-text aria-label=Help><h2>Help</h2><pre>" +
            Escape(view.helpText.empty() ? "One of the help files VRNHELP.HLP or VRNHELP.NDX "
                                           "can't be found"
                                         : view.helpText) +
            "</pre></section>\n";
  } else {
    html +=
        "<section id=help class=help-text aria-label=Help hidden><h2>Help</h2><pre></pre>"
        "</section>\n";
  }
  if (!view.showPages.empty()) {
    html += "<section class=show aria-label=\"The completed form\"><h2>The completed form</h2>";
    for (const std::string& page : view.showPages)
      html += "<pre class=form-page>" + Escape(page) + "</pre>";
    html += "</section>\n";
  }
  html += "</main></body></html>\n";
  return html;
}

// Needs no session: it carries no token or session address, and its link leads to "/", where a new
// session is made.
std::string RenderMessagePage(const std::string& title, const std::string& text) {
  return "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8>"
         "<meta name=viewport content=\"width=device-width, initial-scale=1\"><title>" +
         Escape(title) + "</title><link rel=stylesheet href=\"/page.css\"></head><body><main><h1>" +
         Escape(title) + "</h1><p>" + Escape(text) +
         "</p><p><a href=\"/\">Start again</a></p></main></body></html>\n";
}

}  // namespace web
