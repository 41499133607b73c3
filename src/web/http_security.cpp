// The server's guards (see http_security.h).
#include "web/http_security.h"

#include <strings.h>

#include <cctype>
#include <charconv>

#include "platform/pc.h"

namespace web {

namespace {

// Turns the text of an option, a token file and request headers into checked values or yes-or-no
// answers. The functions share no changing state. What links them is the token's form:
// ReadTokenFile admits only characters that CookieHeader can write unescaped and CookieValue can
// read back unchanged, and SameSecret can then compare the result.
constexpr size_t kLeastTokenChars = 16;

bool ParsePort(std::string_view text, int& port) {
  // Five digits at most keep the value within int, so the result of from_chars needs no check.
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool ParseListenAddress(std::string_view text, ListenAddress& address, std::string& error) {
  address = ListenAddress{kDefaultHost, kDefaultPort};
  if (text.empty()) return true;
  std::string_view host = text, port;
  if (text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) {
      error = "--serve: no ] after the IPv6 address in " + std::string(text);
      return false;
    }
    // For "[::1]:8080" the bracket closes at 4, so the host is "::1" and the rest ":8080".
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        error = "--serve: ADDR:PORT expected, not " + std::string(text);
        return false;
      }
      port = rest.substr(1);
      // A colon with nothing after it must not pass as "no port given"; "-" makes ParsePort refuse
      // it.
      if (port.empty()) port = "-";
    }
  } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // Two different colons mean a bare IPv6 address, where the last group could not be told from a
    // port.
    if (text.find(':') != colon) {
      error = "--serve: an IPv6 address goes in brackets: [" + std::string(text) + "]:PORT";
      return false;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) port = "-";
  }
  if (!port.empty() && !ParsePort(port, address.port)) {
    error = "--serve: the port must be a number from 1 to 65535, not " + std::string(port);
    return false;
  }
  if (!host.empty()) address.host = std::string(host);
  return true;
}

bool IsLoopback(const std::string& host) {
  // Compares text and resolves no name; an IPv6 host must come without brackets, as
  // ParseListenAddress leaves it.
  return host.rfind("127.", 0) == 0 || host == "::1" || strcasecmp(host.c_str(), "localhost") == 0;
}

bool ReadTokenFile(const std::string& file, std::string& token, std::string& error) {
  platform::DosFile in;
  if (!in.OpenRead(file, platform::DosMode::Binary)) {
    error = "cannot read --token-file " + file + ": " + in.Error();
    return false;
  }
  token.clear();
  // Only the first line counts, and dropping carriage returns lets a file with CRLF line ends
  // work. The token is overwritten even when a later check fails.
  for (int c; (c = in.GetChar()) >= 0 && c != '\n' && token.size() <= 4096;) {
    if (c != '\r') token += static_cast<char>(c);
  }
  token = std::string(Trim(token));
  if (token.size() < kLeastTokenChars) {
    error = "--token-file " + file + ": the token's first line needs at least 16 characters";
    return false;
  }
  for (char c : token) {
    // It travels in a URL and a cookie as it is.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
      error = "--token-file " + file + ": the token takes letters, digits, - _ and . only";
      return false;
    }
  }
  return true;
}

bool SameSecret(std::string_view given, std::string_view secret) {
  // A difference in length is noted here, and the loop still runs over the whole secret, so the
  // time taken does not tell where the first difference lies. An empty secret matches nothing.
  unsigned char differ = given.size() == secret.size() ? 0 : 1;
  for (size_t i = 0; i < secret.size(); ++i)
    differ |= static_cast<unsigned char>(secret[i] ^ (i < given.size() ? given[i] : 0));
  return differ == 0 && !secret.empty();
}

std::string CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const size_t semi = header.find(';');
    std::string_view pair = Trim(header.substr(0, semi));
    header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
    const size_t eq = pair.find('=');
    // The first cookie of that name wins; a missing one and an empty one both give "".
    if (eq != std::string_view::npos && Trim(pair.substr(0, eq)) == name)
      return std::string(Trim(pair.substr(eq + 1)));
  }
  return "";
}

std::string CookieHeader(const std::string& name, const std::string& value, bool secure,
                         long maxAge) {
  std::string cookie = name + "=" + value + "; Path=/; HttpOnly; SameSite=Strict";
  // Without Max-Age the browser keeps the cookie only for its own session.
  if (maxAge > 0) cookie += "; Max-Age=" + std::to_string(maxAge);
  if (secure) cookie += "; Secure";
  return cookie;
}

bool SameOrigin(std::string_view origin, std::string_view host) {
  if (host.empty()) return false;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (origin.size() == scheme.size() + host.size() && origin.substr(0, scheme.size()) == scheme &&
        strncasecmp(origin.data() + scheme.size(), host.data(), host.size()) == 0)
      return true;
  }
  return false;
}

bool FromOwnPage(std::string_view origin, std::string_view host, std::string_view fetchSite) {
  if (!fetchSite.empty() && fetchSite != "same-origin" && fetchSite != "none") return false;
  if (origin.empty()) return true;
  // Under the no-referrer policy set below, a browser may send "null" even from the server's own
  // page, so the fetch site decides.
  if (origin == "null") return fetchSite == "same-origin";
  return SameOrigin(origin, host);
}

const std::vector<std::pair<std::string, std::string>>& SecurityHeaders() {
  // With 'self' as the default source, inline scripts and styles do not run; pages must load them
  // from this server.
  static const std::vector<std::pair<std::string, std::string>> headers = {
      {"Content-Security-Policy",
       "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'; "
       "object-src 'self'"},
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
  };
  return headers;
}

}  // namespace web
