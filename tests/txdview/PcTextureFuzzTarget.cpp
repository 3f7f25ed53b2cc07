// A PC texture record built from the bytes: the first four choose the
// platform, the format, the size and the palette length, the rest fill the
// palette and level 0, whatever size the format wants. The record is then
// listed, decoded and exported as any dictionary is.
#include "tests/txdview/FuzzChecks.h"
#include "tests/txdview/FuzzTarget.h"
#include "txdview/core/PcTextureParser.h"
#include "txdview/core/TxdErrors.h"
#include "txdview/tools/PcSampleDictionary.h"

namespace txdtest {

namespace {

bool HasOwnAlpha(txdview::PcFormat f) {
  using F = txdview::PcFormat;
  return f == F::Dxt1 || f == F::Dxt3 || f == F::Dxt5 || f == F::Argb8888 || f == F::Argb1555 || f == F::Argb4444 ||
         f == F::Pal8 || f == F::Pal4;
}

}  // namespace

void ExercisePcTexture(const uint8_t* data, size_t size) {
  if (size < 4) return;
  constexpr int kFormats = 12;
  const auto platform = data[0] & 1 ? txdview::TexturePlatform::Direct3D8 : txdview::TexturePlatform::Direct3D9;
  const auto format = static_cast<txdview::PcFormat>((data[0] >> 1) % kFormats);
  const uint16_t width = data[1] % 40;
  const uint16_t height = data[2] % 40;
  txdview::sample::StoredPcTexture t = txdview::sample::PcTexture(platform, "fuzz", format, width, height);
  if (data[3] & 1) t.depth = 24;  // 888 of three bytes, or a depth that disagrees
  size_t at = 4;
  const size_t paletteBytes = format == txdview::PcFormat::Pal8   ? 1024
                              : format == txdview::PcFormat::Pal4 ? (data[3] & 2 ? 128 : 64)
                                                                  : 0;
  t.palette.assign(data + at, data + std::min(size, at + paletteBytes));
  at = std::min(size, at + paletteBytes);
  t.levels.emplace_back(data + at, data + size);
  const std::vector<uint8_t> bytes = txdview::sample::BuildPcDictionary({t});

  txdview::MemorySource source(bytes);
  const auto listing = txdview::LoadDictionary(source);
  Require(listing.error.empty() && listing.entries.size() == 1);
  txdview::CurrentTexture texture;
  bool decoded = true;
  try {
    txdview::DecodeTexture(source, listing.entries[0], true, texture, uint64_t{1} << 16);
  } catch (const txdview::ETxdError&) {
    decoded = false;
    Require(texture.colours.empty());
  }
  if (decoded) {
    // a level is read only when it has exactly the bytes the format needs
    // (a PAL4 palette's length is found from the sizes, so it is not known here)
    if (format != txdview::PcFormat::Pal4) {
      Require(t.levels[0].size() == txdview::PcLevelBytes(format, width, height, t.depth));
    }
    Require(!txdview::TextureProblem(source, listing.entries[0]));
    Require(texture.colours.size() == size_t{width} * height);
    for (const auto& c : texture.colours) {
      if (!HasOwnAlpha(format)) Require(c[3] == 255);
      if (format == txdview::PcFormat::Dxt1) Require(c[3] == 255 || (c[3] == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0));
    }
  }
  ExerciseDictionary(bytes.data(), bytes.size());
}

}  // namespace txdtest
