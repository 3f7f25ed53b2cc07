#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "txdview/core/ByteSource.h"
#include "txdview/core/TextureEntry.h"

namespace txdview {

// The outcome of walking a dictionary's texture records.
struct DictionaryListing {
  uint32_t count = 0;                 // texture count of the header
  std::vector<TextureEntry> entries;  // the records listed, in file order
  std::string error;                  // empty, or why the walk stopped early (for a message box)
  std::string errorLine;              // the same on one line, for a terminal
  uint64_t fileSize = 0;
  // The platform the first record names; every record must name the same.
  TexturePlatform platform = TexturePlatform::PlayStation2;
  // The first record names a platform that is neither the PlayStation 2 nor
  // the PC: nothing was walked, and count says nothing about textures.
  bool foreignPlatform = false;
};

// Walks the records: PS2 ones positionally (see TxdParser.cpp for the
// layout), PC ones by their chunks (PcTextureParser.h). Never throws on
// malformed data: a walk that cannot go on keeps what it listed and sets
// Error. A dictionary of another platform lists nothing. The last record's
// closing chunk may be cut short, in part or whole, when its raster is
// whole: some real dictionaries end that way.
DictionaryListing LoadDictionary(ByteSource& source);

// An error of one texture, in the listing's style: "Texture 2 of 5", the
// display name, the ERROR! banner and the reason, on lines of their own.
std::string TextureErrorText(size_t index, uint32_t count, const std::string& displayName, const std::string& reason);
// The same on one line: texture 2 of 5 "name / mask": reason.
std::string TextureErrorLine(size_t index, uint32_t count, const std::string& displayName, const std::string& reason);
// A message on one line: its line breaks become blanks.
std::string OneLine(const std::string& text);

// The name as the list shows it: "name", or "name / mask".
std::string DisplayName(const TextureEntry& entry);

// Removes leading and trailing characters with codes 0 to 32.
std::string TrimControls(const std::string& text);

std::string MakeListLine(size_t index, const std::string& displayName, uint32_t width, uint32_t height, uint32_t depth);

// "Texpeek 1.2", or with a dictionary open its file name and count.
std::string WindowCaption();
std::string WindowCaption(const std::string& fileName);
std::string WindowCaption(const std::string& fileName, uint32_t count);
// The caption once the listing is done: with the count, unless the file
// turned out to be of another platform.
std::string WindowCaption(const std::string& fileName, const DictionaryListing& listing);
std::string EmptyDictionaryStatus(const std::string& fileName);

}  // namespace txdview
