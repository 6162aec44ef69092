// SPDX-License-Identifier: MIT
#include "tavrin/platform/foundation/net/url.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(URL, KeepsWhatIsAllowedAsWritten) {
    const struct {
        const char* why;
        std::string_view text;
    } rows[] = {
        {"a word is a relative path", "a"},
        {"relative path", "relative/path"},
        {"absolute", "https://example.com/a/b?c=d#e"},
        {"of an app", "weather://today"},
        {"without authority", "mailto:a@b.c"},
        {"query alone", "?q=1"},
        {"fragment alone", "#top"},
        {"authority alone", "//host"},
        {"an empty authority", "http://"},
        {"IPv6 address", "http://[::1]:8080/"},
        {"empty port", "http://h:/"},
        {"a user and a word", "http://a:b@h/"},
        {"escapes in every part", "http://%41:%42@h%20/%C3%A9%20?%5B#%5D"},
        {"a colon in a later segment", "a/b:c"},
        {"picture in the text", "data:image/png;base64,iVBORw0KGgo="},
        {"capitals", "HTTP://Example.COM/%c3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto url = URL::parse(row.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->string(), row.text);
    }
}

TEST(URL, EncodesWhatIsNotAllowed) {
    const struct {
        const char* why;
        std::string_view text;
        std::string_view url;
    } rows[] = {
        {"a blank", "http://h/a b", "http://h/a%20b"},
        {"a blank at the end", "http://h/ ", "http://h/%20"},
        {"line break", "http://h/\n", "http://h/%0A"},
        {"NUL", std::string_view("http://h/\0", 10), "http://h/%00"},
        {"delete", "http://h/\x7F", "http://h/%7F"},
        {"non-ASCII, byte by byte", "http://h/\u00e9/\u5317", "http://h/%C3%A9/%E5%8C%97"},
        {"beyond 16 bits", "http://h/\U0001F4A9", "http://h/%F0%9F%92%A9"},
        {"quotes and the like", "http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"of a relative path", "{{a b}}", "%7B%7Ba%20b%7D%7D"},
        {"no escape", "http://h/%zz", "http://h/%25zz"},
        {"half an escape", "http://h/%2", "http://h/%252"},
        {"a percent sign alone", "100%", "100%25"},
        {"two of them before digits", "http://h/%%41", "http://h/%25%41"},
        {"escapes stay", "http://h/%41 b", "http://h/%41%20b"},
        {"all kinds", "http://h/%41 %zz", "http://h/%41%20%25zz"},
        {"brackets in a path", "http://h/[a]", "http://h/%5Ba%5D"},
        {"brackets in a query", "http://h?a[]=1", "http://h?a%5B%5D=1"},
        {"brackets in a fragment", "#[]", "#%5B%5D"},
        {"a second #", "http://h/#a#b", "http://h/#a%23b"},
        {"a second ?", "http://h/?a?b c", "http://h/?a?b%20c"},
        {"? and / in a fragment", "x#a?b/c d", "x#a?b/c%20d"},
        {"a user", "http://a b:[@h/", "http://a%20b:%5B@h/"},
        {"an @ in a user", "http://a@b@h/", "http://a%40b@h/"},
        {"a host", "http://a b/", "http://a%20b/"},
        {"a percent sign in a host", "http://100%/", "http://100%25/"},
        {"behind an IPv6 address", "http://[::1]:80/a b", "http://[::1]:80/a%20b"},
        {"behind a port", "http://h:80/a b", "http://h:80/a%20b"},
        {"behind an authority", "//h?a b", "//h?a%20b"},
        {"of an app", "weather:to day", "weather:to%20day"},
        {"a picture's line breaks", "data:image/png;base64,iVBO\nRw0K", "data:image/png;base64,iVBO%0ARw0K"},
        {"a host's letters", "http://m\u00fcnchen.de/", "http://xn--mnchen-3ya.de/"},
        {"in lower case", "http://\u00c9.COM:80/A", "http://xn--9ca.com:80/A"},
        {"of several labels", "http://\u5317\u4eac.\u4e2d\u56fd", "http://xn--1lq90i.xn--fiqs8s"},
        {"with a full stop of their own", "http://\u00e9\u3002com/", "http://xn--9ca.com/"},
        {"composed of two", "http://e\u0301.com/", "http://xn--9ca.com/"},
        {"wide ones", "http://\uff41.com/", "http://a.com/"},
        {"that means another letter nowadays", "http://stra\u00dfe.de/", "http://xn--strae-oqa.de/"},
        {"with a user and a path", "http://\u00e9@\u00e9.com/\u00e9", "http://%C3%A9@xn--9ca.com/%C3%A9"},
        {"a host of ASCII keeps its capitals", "http://Example.COM/\u00e9", "http://Example.COM/%C3%A9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto url = URL::parse(row.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->string(), row.url);
        EXPECT_EQ(URL::parse(url->string()), url) << "which is a URL as it is written";
    }
}

TEST(URL, RefusesWhatCannotBeMended) {
    const struct {
        const char* why;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"a colon in the first segment", "not a url:"},
        {"a blank before the scheme", " http://h/"},
        {"a scheme that begins with a digit", "1a:b"},
        {"a scheme with a blank", "my app:b"},
        {"a scheme that is not ASCII", "h\u00e9:b"},
        {"no scheme before the colon", "://h"},
        {"a colon alone", ":"},
        {"a port that is no number", "http://h:99x/"},
        {"a port with a blank", "http://h: 80/"},
        {"two ports", "http://h:80:80/"},
        {"a port behind an IPv6 address", "http://[::1]:x/"},
        {"no colon behind an IPv6 address", "http://[::1]80/"},
        {"a bracket left open", "http://[::1/"},
        {"a bracket in a host", "http://a[b/"},
        {"a bracket that closes none", "http://a]b/"},
        {"brackets without an address", "http://[h]/"},
        {"brackets with nothing", "http://[]/"},
        {"a bracket in a host that is not ASCII", "http://\u00e9[/"},
        {"a slash made by the mapping", "http://a\uff0fb.com/"},
        {"an @ made by the mapping", "http://a\uff20b.com/"},
        {"a colon made by the mapping", "http://a.com\uff1a80/"},
        {"a blank beside what is not ASCII", "http://a \u00e9/"},
        {"an escape beside what is not ASCII", "http://%41\u00e9/"},
        {"nothing left by the mapping", "http://\u00ad/"},
        {"a label that only looks encoded", "http://xn--zz.\u00e9/"},
        {"letters of two directions", "http://\u0645a.com/"},
        {"a label of more than 63 bytes", "http://\u00e9" + std::string(64, 'a') + "/"},
        {"a host of a megabyte", "http://\u00e9" + std::string(1'000'000, 'a') + "/"},
        {"no UTF-8", "http://h/\xff"},
        {"UTF-8 that is cut off", "http://h/\xc3"},
        {"a surrogate", "http://h/\xed\xa0\x80"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto url = URL::parse(row.text);
        EXPECT_FALSE(url.has_value()) << url->string();
    }
}

TEST(URL, HasParts) {
    const struct {
        const char* why;
        const char* text;
        const char* scheme;
        const char* host;
        const char* path;
    } rows[] = {
        {"all of them", "https://user:word@example.com:8080/a/b?c#d", "https", "example.com", "/a/b"},
        {"the scheme in lower case, the host as written", "HTTPS://Example.com", "https", "Example.com", ""},
        {"IPv6 address without brackets", "http://[::1]:80/", "http", "::1", "/"},
        {"no authority", "mailto:a@b.c", "mailto", "", "a@b.c"},
        {"relative", "a/b:c?d", "", "", "a/b:c"},
        {"question mark before any path", "?a:b/c", "", "", ""},
        {"path in a fragment", "x#/a", "", "", "x"},
        {"path in a query", "http://h?/a", "http", "h", ""},
        {"no scheme", "//h/p", "", "h", "/p"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const URL url = URL::parse(row.text).value();
        EXPECT_EQ(url.scheme(), row.scheme);
        EXPECT_EQ(url.host(), row.host);
        EXPECT_EQ(url.path(), row.path);
    }
}

TEST(URL, OfFilesLeadBackToThem) {
    const struct {
        const char* why;
        std::string path;
        const char* text;
    } rows[] = {
        {"plain", "/tmp/a.png", "file:///tmp/a.png"},
        {"blank and percent", "/tmp/50% off", "file:///tmp/50%25%20off"},
        {"what would end a path", "/tmp/a?b#c", "file:///tmp/a%3Fb%23c"},
        {"non-ASCII", "/tmp/\u00e9", "file:///tmp/%C3%A9"},
        {"bytes that are no text", "/tmp/\xff", "file:///tmp/%FF"},
        {"folder", "/tmp/", "file:///tmp/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const URL url = URL::fileURL(row.path);
        EXPECT_EQ(url.string(), row.text);
        EXPECT_TRUE(url.isFile());
        EXPECT_EQ(url.filePath(), row.path);
        EXPECT_EQ(URL::parse(url.string()), url);
    }
    EXPECT_EQ(URL::fileURL("a").filePath(), std::filesystem::current_path() / "a");
}

TEST(URL, NamesLocalFilesOnly) {
    const struct {
        const char* why;
        const char* text;
        const char* path;
    } rows[] = {
        {"letter case of the scheme", "FILE:///a", "/a"},
        {"this machine", "file://localhost/a", "/a"},
        {"without authority", "file:/a", "/a"},
        {"another machine", "file://server/a", ""},
        {"NUL in a path", "file:///a%00b", ""},
        {"not a file", "http://h/a", ""},
        {"relative", "a", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(URL::parse(row.text).value().filePath(), row.path);
    }
}

TEST(URL, AppendsPathComponents) {
    const struct {
        const char* why;
        const char* base;
        std::string_view component;
        const char* text;
    } rows[] = {
        {"with a slash between", "file:///tmp", "7f", "file:///tmp/7f"},
        {"only one", "file:///tmp/", "7f", "file:///tmp/7f"},
        {"not another from the component", "file:///tmp/", "/7f", "file:///tmp/7f"},
        {"no path yet", "http://h", "a", "http://h/a"},
        {"before the query", "http://h/a?q#f", "b", "http://h/a/b?q#f"},
        {"encoded", "http://h", "a b?#%\u00e9", "http://h/a%20b%3F%23%25%C3%A9"},
        {"slashes are kept", "http://h", "a/b/", "http://h/a/b/"},
        {"never a scheme", "?q", "a:b", "/a%3Ab?q"},
        {"nothing", "http://h/a", "", "http://h/a/"},
        {"NUL", "http://h", std::string_view("\0", 1), "http://h/%00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const URL url = URL::parse(row.base).value().appendingPathComponent(row.component);
        EXPECT_EQ(url.string(), row.text);
        EXPECT_EQ(URL::parse(url.string()), url);
    }
}

TEST(URLThreads, AreParsedAtOnce) {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [] { EXPECT_EQ(URL::parse("http://\u00e9.com/").value().string(), "http://xn--9ca.com/"); });
}

TEST(URL, MayBeLong) {
    for (const std::string& part : {std::string("a"), std::string("/"), std::string("%41")}) {
        std::string text = "http://h/";
        for (int i = 0; i < 200'000; ++i) text += part;
        EXPECT_EQ(URL::parse(text).value().string(), text);
        EXPECT_EQ(URL::parse(text + " ").value().string(), text + "%20");
    }
}

TEST(URL, IsShortenedInMessages) {
    const std::string longest = "data:," + std::string(194, 'a');
    EXPECT_EQ(URL::parse(longest).value().shortened(), longest);
    EXPECT_EQ(URL::parse(longest + "b").value().shortened(), longest + "…");
}

TEST(URL, ComparesAsWritten) {
    const URL url = URL::parse("http://h").value();
    EXPECT_EQ(url, URL::parse("http://h"));
    EXPECT_NE(url, URL::parse("http://H"));
    EXPECT_EQ(std::hash<URL>{}(url), std::hash<URL>{}(URL::parse("http://h").value()));
}

}  // namespace
}  // namespace tavrin
