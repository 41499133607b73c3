// The server's guards and the page's escaping, as functions of what a
// request carries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/cases.h"
#include "web/http_security.h"
#include "web/page.h"

namespace {

TEST(ListenAddress, TakesTheFormsOfServeAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"", true, "127.0.0.1", 8080},
      {"0.0.0.0:9000", true, "0.0.0.0", 9000},
      {"localhost", true, "localhost", 8080},
      {":8181", true, "127.0.0.1", 8181},
      {"[::1]:8443", true, "::1", 8443},
      {"[::]", true, "::", 8080},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:80x", false, "", 0},
      {"::1:8080", false, "", 0},
      {"[::1", false, "", 0},
      {"[::1]8080", false, "", 0},
  };
  test::ForEachCase(cases, &Case::text, [](const Case& c) {
    web::ListenAddress address;
    std::string error;
    // A failed ASSERT leaves only this lambda, so the host and port of a wrongly parsed row are
    // not compared.
    ASSERT_EQ(web::ParseListenAddress(c.text, address, error), c.ok) << error;
    if (!c.ok) {
      // A refusal must name the option in its message; the address is not checked for such rows.
      EXPECT_NE(error.find("--serve"), std::string::npos);
      return;
    }
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  });
}

TEST(Loopback, OnlyAddressesOfThisMachineGoWithoutTheToken) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "LocalHost"})
    EXPECT_TRUE(web::IsLoopback(host)) << host;
  for (const char* host : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "localhost.example"})
    EXPECT_FALSE(web::IsLoopback(host)) << host;
}

TEST(Secrets, OnlyTheWholeSecretMatches) {
  EXPECT_TRUE(web::SameSecret("0123456789abcdef", "0123456789abcdef"));
  // One character short, one too long and one differing only in case must each fail, so neither a
  // prefix nor a caseless comparison will do.
  EXPECT_FALSE(web::SameSecret("0123456789abcde", "0123456789abcdef"));
  EXPECT_FALSE(web::SameSecret("0123456789abcdef0", "0123456789abcdef"));
  EXPECT_FALSE(web::SameSecret("0123456789abcdeF", "0123456789abcdef"));
  // No secret set is no secret to match.
  EXPECT_FALSE(web::SameSecret("", ""));
}

TEST(Cookies, FindsTheNamedOneAndMakesThemHttpOnlyAndStrict) {
  // The blank before one semicolon, the missing blank after it and the name vf, which begins two
  // others, require trimming and comparison of whole names.
  const std::string header = "a=1; vf_client=abc.def ;vf_token=T; vf=x";
  EXPECT_EQ(web::CookieValue(header, "vf_client"), "abc.def");
  EXPECT_EQ(web::CookieValue(header, "vf_token"), "T");
  EXPECT_EQ(web::CookieValue(header, "vf"), "x");
  EXPECT_EQ(web::CookieValue(header, "none"), "");
  // An age of 0 leaves Max-Age out, which makes a session cookie; writing Max-Age=0 would make the
  // browser drop it at once.
  EXPECT_EQ(web::CookieHeader("vf_token", "T", false, 0),
            "vf_token=T; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(web::CookieHeader("vf_client", "C", true, 60),
            "vf_client=C; Path=/; HttpOnly; SameSite=Strict; Max-Age=60; Secure");
}

TEST(Origin, ChangesComeFromTheServersOwnAddressOnly) {
  struct Case {
    const char* origin;
    const char* host;
    bool same;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080", true},
      {"https://forms.example", "forms.example", true},
      {"http://FORMS.example", "forms.example", true},
      {"http://127.0.0.1:8081", "127.0.0.1:8080", false},
      {"http://evil.example", "127.0.0.1:8080", false},
      {"http://127.0.0.1:8080.evil.example", "127.0.0.1:8080", false},
      {"null", "127.0.0.1:8080", false},
      {"http://127.0.0.1:8080", "", false},
  };
  test::ForEachCase(cases, &Case::origin,
                    [](const Case& c) { EXPECT_EQ(web::SameOrigin(c.origin, c.host), c.same); });
}

// Origin and the fetch site must not contradict each other: a "null" origin passes only when the
// fetch site says same-origin, and a matching origin still fails with same-site.
TEST(Origin, APostOfTheServersOwnFormPasses) {
  struct Case {
    const char* what;
    const char* origin;
    const char* fetchSite;
    bool taken;
  };
  const char* host = "127.0.0.1:8080";
  const Case cases[] = {
      {"the script's call", "http://127.0.0.1:8080", "same-origin", true},
      {"a form post under no-referrer", "null", "same-origin", true},
      {"an old client sending neither", "", "", true},
      {"a null origin nobody vouches for", "null", "", false},
      {"a null origin from another site", "null", "cross-site", false},
      {"a sibling site's page", "http://127.0.0.1:8080", "same-site", false},
      {"another site without Origin", "", "cross-site", false},
      {"another origin", "http://evil.example", "same-origin", false},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    EXPECT_EQ(web::FromOwnPage(c.origin, host, c.fetchSite), c.taken);
  });
}

TEST(Page, EveryValueIsEscaped) {
  // The input's ampersand becomes &amp; once; the ampersands of the entities made for other
  // characters are not escaped again.
  EXPECT_EQ(web::Escape("<script>\"a\" & 'b'</script>"),
            "&lt;script&gt;&quot;a&quot; &amp; &#39;b&#39;&lt;/script&gt;");
  web::PageView view;
  view.base = "/s/0/";
  view.csrf = "c\"srf";
  view.start = {{"title", "<b>Title</b>"}, {"formTitle", "F"}, {"journal", true}};
  const std::string hostile = "<script>alert(1)</script>";
  // The extra braces around the field make a one-element array holding an object; without them the
  // pairs would become the object itself. The message starts with a quote and bracket, which would
  // close an attribute if left raw.
  view.state = {{"responseTitle", hostile},
                {"fields",
                 {{{"name", "A1"},
                   {"label", hostile},
                   {"picture", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                   {"places", "111111111111111111111111111111"},
                   {"kind", "text"},
                   {"text", hostile},
                   {"hasData", true},
                   {"message", "\"><script>"},
                   {"shown", true},
                   {"computed", false}}}}};
  view.sets = {{"sets", {{{"name", "<I>.RSP"}, {"date", "1"}, {"time", "2"}, {"title", hostile}}}},
               {"notice", hostile}};
  view.notices = {hostile};
  const std::string html = web::RenderPage(view);
  // The search includes the closing bracket, so the page's own tag with its src attribute does not
  // match.
  EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>Title"), std::string::npos);
  EXPECT_EQ(html.find("<I>"), std::string::npos);
  // Finding no raw markup would also hold if the values were dropped, so the escaped forms must be
  // present too.
  EXPECT_NE(html.find("value=\"&lt;script&gt;alert(1)&lt;/script&gt;\""), std::string::npos);
  EXPECT_NE(html.find("data-csrf=\"c&quot;srf\""), std::string::npos);
  // The page's own script is a file of the server, never inline.
  EXPECT_NE(html.find("<script src=\"/page.js\" defer></script>"), std::string::npos);
}

}  // namespace
