// The page's script. It sends each value to the server as it is left and
// shows the server's verdict, message, stored text, computed fields and
// conditions; it places the picture's literals while typing, moves on with
// Enter, shows help with F1 and filters the answer sets. Every rule of a
// field is the server's: without this script the page works by whole-page
// posts.
"use strict";
(function () {
  const body = document.body;
  const base = body.dataset.base;
  const csrf = body.dataset.csrf;
  const line = document.getElementById("message-line");
  const inputs = () => Array.from(document.querySelectorAll(".field:not([hidden]) input:not([readonly])"));
  const sent = new Map();  // the value each field last held, by the server's answer

  function shown(f) {
    if (!f.hasData) return "";
    let t = f.text.replace(/ +$/, "");
    if (f.kind === "number" || f.computed) t = t.replace(/^ +/, "");
    return t;
  }

  function update(state, except) {
    const before = Array.from(document.querySelectorAll(".field input:not([readonly])"));
    for (const f of state.fields) {
      const row = document.getElementById("row-" + f.name);
      const input = document.getElementById("f-" + f.name);
      if (!row || !input) continue;
      row.hidden = !(f.shown || f.computed);
      if (f.name !== except) {
        input.value = shown(f);
        sent.set(f.name, input.value);
      }
    }
    moveOffHidden(before);
  }

  async function send(input) {
    const name = input.name;
    if (sent.get(name) === input.value) return true;
    const r = await fetch(base + "api/field", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-CSRF-Token": csrf },
      body: JSON.stringify({ field: name, value: input.value }),
    });
    if (!r.ok) {
      line.textContent = await r.text();
      return false;
    }
    const reply = await r.json();
    const msg = document.getElementById("msg-" + name);
    msg.textContent = reply.accepted ? "" : reply.message;
    if (reply.accepted) {
      input.removeAttribute("aria-invalid");
      update(reply, null);
    } else {
      input.setAttribute("aria-invalid", "true");
      update(reply, name);
      sent.set(name, input.value);
      input.focus();
    }
    return reply.accepted;
  }

  // Literals go in as the places before them are filled: "(212" becomes
  // "(212) ", as the terminal's cursor passes over them. A literal the
  // clerk types as well is taken as that literal, not as a second one.
  function placeLiterals(input, ev) {
    const places = input.dataset.places || "";
    const picture = input.dataset.picture || "";
    if (input.dataset.kind === "number" || places.indexOf("0") < 0) return;
    if (ev.inputType && !ev.inputType.startsWith("insert")) return;
    if (input.selectionStart !== input.value.length) return;
    let typed = input.value;
    const n = typed.length;
    if (n >= 2 && places[n - 2] === "0" && typed[n - 2] === picture[n - 2] &&
        typed[n - 1] === typed[n - 2])
      typed = typed.slice(0, -1);
    let v = "";
    let at = 0;
    for (let i = 0; i < places.length && at < typed.length; ++i) {
      if (places[i] === "0") {
        v += picture[i];
        if (typed[at] === picture[i]) ++at;
      } else {
        v += typed[at++];
      }
    }
    v += typed.slice(at);
    while (v.length < places.length && places[v.length] === "0") v += picture[v.length];
    if (v !== input.value) input.value = v;
  }

  // A field hidden while it has the cursor (its condition stopped holding)
  // hands the cursor on to the next question, as the terminal skips it.
  function moveOffHidden(before) {
    const active = document.activeElement;
    if (!active || !active.closest || !active.closest(".field[hidden]")) return;
    const list = inputs();
    const next = list.find((i) => before.indexOf(i) > before.indexOf(active)) || list[0];
    if (next) next.focus();
  }

  async function help(name) {
    const r = await fetch(base + "api/help?field=" + encodeURIComponent(name));
    if (!r.ok) return;
    const reply = await r.json();
    const section = document.getElementById("help");
    section.querySelector("pre").textContent =
      reply.text || "One of the help files VRNHELP.HLP or VRNHELP.NDX can't be found";
    section.hidden = false;
    section.scrollIntoView({ block: "nearest" });
  }

  for (const input of document.querySelectorAll(".field input")) {
    sent.set(input.name, input.value);
    input.addEventListener("focus", () => { line.textContent = input.dataset.message || ""; });
    if (input.readOnly) continue;
    input.addEventListener("input", (ev) => placeLiterals(input, ev));
    input.addEventListener("change", () => { send(input); });
    input.addEventListener("keydown", async (ev) => {
      if (ev.key === "F1") {
        ev.preventDefault();
        help(input.name);
      } else if (ev.key === "Enter") {
        // Enter is the next question, after the last the first, as in the
        // terminal; a refused value keeps the cursor where it is.
        ev.preventDefault();
        if (!(await send(input))) return;
        const list = inputs();
        const at = list.indexOf(input);
        const next = list[(at + 1) % list.length];
        if (next) next.focus();
      }
    });
  }
  for (const button of document.querySelectorAll("button.help")) {
    button.addEventListener("click", (ev) => {
      ev.preventDefault();
      help(button.value.slice(5));
    });
  }
  const name = document.getElementById("save-name");
  const title = document.getElementById("save-title");
  if (name && title) {
    name.addEventListener("change", async () => {
      if (title.value !== "") return;
      const r = await fetch(base + "api/title?name=" + encodeURIComponent(name.value));
      if (r.ok) title.value = (await r.json()).title || "";
    });
  }
  const filter = document.getElementById("filter");
  if (filter) {
    filter.hidden = false;
    filter.addEventListener("input", () => {
      const q = filter.value.toLowerCase();
      for (const row of document.querySelectorAll(".sets tbody tr")) {
        row.hidden = q !== "" && !row.textContent.toLowerCase().includes(q);
      }
    });
  }
  const focus = document.querySelector("[autofocus]") || inputs()[0];
  if (focus) focus.focus();
})();
