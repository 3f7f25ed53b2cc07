/*
 * Checks that ComposeForwardedMessage and ForwardedMessageSplitter round-trip names. Each name
 * ends in a NUL, and a further NUL marks the end of the message. The splitter must give the same
 * names however the bytes are cut into pieces.
 */
#include <gtest/gtest.h>

#include "shell/core/ForwardedMessage.h"

using shell::ComposeForwardedMessage;
using shell::ForwardedMessageSplitter;
using Names = std::vector<std::string>;

namespace {

// The names a splitter gives for message fed in pieces of the given size.
Names SplitInPieces(const std::string& message, size_t piece) {
  ForwardedMessageSplitter splitter;
  for (size_t at = 0; at < message.size(); at += piece) {
    const bool complete = splitter.Feed(std::string_view(message).substr(at, piece));
    // Feed reports completion only for the piece that brings the end mark, which here is the last
    // piece.
    EXPECT_EQ(complete, at + piece >= message.size()) << "complete only with the end mark";
  }
  EXPECT_TRUE(splitter.Complete());
  return splitter.Names();
}

}  // namespace

TEST(ForwardedMessage, NamesArriveAsTheyWereSentWhateverTheirBytes) {
  const Names names = {"/tmp/a file.bin", "/tmp/two\nlines.bin", "/tmp/caf\xE9.bin", "-reverse"};
  const std::string message = ComposeForwardedMessage(names);
  // Pieces of one byte, of three bytes and of the whole message must all give back every name,
  // including the one with a line break and the one with a non-UTF-8 byte.
  for (size_t piece : {size_t{1}, size_t{3}, message.size()}) EXPECT_EQ(SplitInPieces(message, piece), names) << piece;
}

TEST(ForwardedMessage, AStartWithoutNamesSendsTheEndMarkAlone) {
  EXPECT_EQ(ComposeForwardedMessage({}), std::string(1, '\0'));
  // An empty name and a name holding a NUL cannot be sent, so both are dropped and only the end
  // mark remains.
  EXPECT_EQ(ComposeForwardedMessage({"", std::string("a\0b", 3)}), std::string(1, '\0')) << "names nothing";
  EXPECT_EQ(SplitInPieces(std::string(1, '\0'), 1), Names{});
}

TEST(ForwardedMessage, AMessageWithoutItsEndMarkIsNotTaken) {
  ForwardedMessageSplitter splitter;
  EXPECT_FALSE(splitter.Feed(std::string("/tmp/abc\0/tmp/ab", 16)));
  EXPECT_FALSE(splitter.Complete()) << "a name cut short could name another file";
  // The "c" finishes the second name, the NUL after it is the end mark, and "late" is never read.
  EXPECT_TRUE(splitter.Feed(std::string("c\0\0late\0", 8)));
  EXPECT_EQ(splitter.Names(), (Names{"/tmp/abc", "/tmp/abc"})) << "bytes after the end mark are ignored";
  // Once complete, further feeding still reports completion and adds no names.
  EXPECT_TRUE(splitter.Feed("more"));
  EXPECT_EQ(splitter.Names().size(), 2u);
}
