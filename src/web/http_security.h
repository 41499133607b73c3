// The server's guards, as plain functions of what a request carries: the
// listening address and whether it needs the access token, the token, the
// cookies, the same-origin check of a changing request, and the headers
// every response carries.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

constexpr int kDefaultPort = 8080;
constexpr const char* kDefaultHost = "127.0.0.1";
// Bodies and header lines the server takes; bigger ones get 413 or 400.
constexpr size_t kMostBodyBytes = 64 * 1024;

struct ListenAddress {
  std::string host;  // without the brackets of an IPv6 address
  int port = kDefaultPort;
};

// "ADDR:PORT", "ADDR", ":PORT", "[V6]:PORT" or "" (the default). False with
// the reason for anything else.
bool ParseListenAddress(std::string_view text, ListenAddress& address, std::string& error);

// True for an address only this machine reaches (127.0.0.0/8, ::1,
// localhost): the one kind the server listens on without the token.
bool IsLoopback(const std::string& host);

// The access token: the first line of `file` (at least 16 characters), or
// false with the reason.
bool ReadTokenFile(const std::string& file, std::string& token, std::string& error);

// Equal texts, compared in a time that does not tell how much of them agree.
bool SameSecret(std::string_view given, std::string_view secret);

// The value of cookie `name` in a Cookie header ("" when absent).
std::string CookieValue(std::string_view header, std::string_view name);

// A Set-Cookie value: HttpOnly and SameSite=Strict always, Secure when the
// page came over TLS; `maxAge` seconds, or a cookie of the browser's session
// when 0.
std::string CookieHeader(const std::string& name, const std::string& value, bool secure,
                         long maxAge);

// A changing request may come from the server's own pages only: its Origin
// header (when the browser sends one) must be the address the request was
// sent to (its Host header), over http or https.
bool SameOrigin(std::string_view origin, std::string_view host);
// The whole rule for a changing request, with its Origin and Sec-Fetch-Site
// headers ("" when not sent). A browser sends "Origin: null" for a form
// posted from a page whose referrer policy is no-referrer, as ours is; such
// a post is taken only when the browser also says it came from this site.
bool FromOwnPage(std::string_view origin, std::string_view host, std::string_view fetchSite);

// The headers every response carries.
const std::vector<std::pair<std::string, std::string>>& SecurityHeaders();

}  // namespace web
