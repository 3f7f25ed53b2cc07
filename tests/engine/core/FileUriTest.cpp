/*
 * Checks the conversion between file URIs and local names held as raw bytes. LocalNameOfUri
 * decodes percent escapes and refuses URIs with another scheme or host, no absolute path, or an
 * escaped zero byte; FileUriOf escapes every byte outside letters, digits and a few marks; and
 * LocalNamesOfUriList reads a uri-list line by line. The round trip through FileUriOf and
 * LocalNameOfUri must give back every byte from 1 to 255.
 */
#include "engine/core/FileUri.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

TEST(FileUri, LocalNamesAreBytes) {
  struct Case {
    std::string uri;
    std::optional<std::string> name;
  };
  // Broken escapes such as a trailing '%', '%2' or '%zz' stay literal and raw high bytes pass
  // through, while a query or fragment is cut off and only an empty host or localhost is accepted.
  const Case cases[] = {
      {.uri = "file:///tmp/caf%E9.bin", .name = "/tmp/caf\xE9.bin"},
      {.uri = "file:///tmp/caf%c3%a9", .name = "/tmp/caf\xC3\xA9"},
      {.uri = "FILE://LocalHost/a%20b", .name = "/a b"},
      {.uri = "file:/short", .name = "/short"},
      {.uri = "file:///raw\xE9", .name = "/raw\xE9"},
      {.uri = "file:///100%", .name = "/100%"},
      {.uri = "file:///a%2", .name = "/a%2"},
      {.uri = "file:///a%zz", .name = "/a%zz"},
      {.uri = "file:///a?query#part", .name = "/a"},
      {.uri = "file:///a%23b", .name = "/a#b"},
      {.uri = "file:///a%00b", .name = std::nullopt},
      {.uri = "file://host/a", .name = std::nullopt},
      {.uri = "file://localhostx/a", .name = std::nullopt},
      {.uri = "file://", .name = std::nullopt},
      {.uri = "file:relative", .name = std::nullopt},
      {.uri = "http://host/a", .name = std::nullopt},
      {.uri = "fil", .name = std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::LocalNameOfUri(c.uri), c.name) << c.uri;
}

TEST(FileUri, EveryByteSurvivesTheRoundTrip) {
  std::string name = "/";
  for (int byte = 1; byte < 256; ++byte) name += static_cast<char>(byte);
  const std::string uri = engine::FileUriOf(name);
  for (const char c : uri.substr(7)) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~/%").find(c) != std::string_view::npos)
        << static_cast<int>(static_cast<unsigned char>(c)) << " travels unescaped";
  }
  EXPECT_EQ(engine::FileUriOf("/a-b/c_d.e~f"), "file:///a-b/c_d.e~f");
  EXPECT_EQ(engine::FileUriOf("/caf\xE9 1"), "file:///caf%E9%201");
  EXPECT_EQ(engine::LocalNameOfUri(uri), name);
}

TEST(FileUri, UriListsGiveTheirLocalNamesInOrder) {
  // Some programs end the list with NULs.
  static constexpr char kList[] =
      "# a comment\r\n"
      "file:///first\r\n"
      "\r\n"
      "http://elsewhere/x\r\n"
      "  file:///second%E9  \n"
      "file://host/skipped\n"
      "file:///third\r\n\0\0";
  // sizeof kList - 1 drops only the literal's own terminator, so both trailing NULs reach the
  // parser; comments, blank lines, other schemes and other hosts are skipped and spaces around a
  // URI are trimmed.
  EXPECT_EQ(engine::LocalNamesOfUriList(std::string_view(kList, sizeof kList - 1)),
            (std::vector<std::string>{"/first", "/second\xE9", "/third"}));
  EXPECT_TRUE(engine::LocalNamesOfUriList("").empty());
}

}  // namespace
