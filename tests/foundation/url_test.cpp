#include "tavrin/platform/foundation/url.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(URL, Parses) {
    const struct {
        const char* why;
        std::string_view text;
        bool parses;
    } rows[] = {
        {"a word is a relative path", "a", true},
        {"relative path", "relative/path", true},
        {"absolute", "https://example.com/a/b?c=d#e", true},
        {"of an app", "weather://today", true},
        {"without authority", "mailto:a@b.c", true},
        {"query alone", "?q=1", true},
        {"fragment alone", "#top", true},
        {"authority alone", "//host", true},
        {"IPv6 address", "http://[::1]:8080/", true},
        {"empty port", "http://h:/", true},
        {"escapes", "http://h/%C3%A9%20", true},
        {"picture in the text", "data:image/png;base64,iVBORw0KGgo=", true},
        {"empty", "", false},
        {"blanks", "not a url:", false},
        {"a blank at the end", "http://h/ ", false},
        {"line break", "http://h/\n", false},
        {"control character", "http://h/\x01", false},
        {"NUL", std::string_view("http://h/\0", 10), false},
        {"non-ASCII", "http://h/\u00e9", false},
        {"non-ASCII host", "http://\u00e9/", false},
        {"bad port", "http://h:99x/", false},
        {"bracket left open", "http://[::1/", false},
        {"bracket in a path", "http://h/[a]", false},
        {"bad escape", "http://h/%zz", false},
        {"half an escape", "http://h/%2", false},
        {"a scheme starts with a letter", "1a:b", false},
        {"no scheme before the colon", "://h", false},
        {"quotes", "http://h/\"", false},
        {"braces", "{{initServerParam.link}}", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto url = URL::parse(row.text);
        EXPECT_EQ(url.has_value(), row.parses);
        EXPECT_EQ(url ? url->string() : row.text, row.text);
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

TEST(URL, MayBeLong) {
    for (const std::string& part : {std::string("a"), std::string("/"), std::string("%41")}) {
        std::string text = "http://h/";
        for (int i = 0; i < 200'000; ++i) text += part;
        EXPECT_TRUE(URL::parse(text).has_value());
        EXPECT_FALSE(URL::parse(text + " ").has_value());
    }
}

TEST(URL, ComparesAsWritten) {
    const URL url = URL::parse("http://h").value();
    EXPECT_EQ(url, URL::parse("http://h"));
    EXPECT_NE(url, URL::parse("http://H"));
    EXPECT_EQ(std::hash<URL>{}(url), std::hash<URL>{}(URL::parse("http://h").value()));
}

}  // namespace
}  // namespace tavrin
