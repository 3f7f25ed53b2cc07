#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace txdview {

// Every error of the viewer core is one of these; the message is the text
// the user sees.
class ETxdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened for reading.
class EFOpenError : public ETxdError {
 public:
  using ETxdError::ETxdError;
};

// A file that cannot be created or written.
class EFCreateError : public ETxdError {
 public:
  using ETxdError::ETxdError;
};

// A texture that cannot be decoded or encoded; the other textures of the
// dictionary are not affected.
class ETextureError : public ETxdError {
 public:
  using ETxdError::ETxdError;
};

// A raster depth other than 4, 8 or 32 bits per pixel.
class EUnknownDepth : public ETextureError {
 public:
  explicit EUnknownDepth(uint32_t depth)
      : ETextureError("Unknown palette size detected!!! (" + std::to_string(depth) + ")"), depth_(depth) {}
  uint32_t Depth() const { return depth_; }

 private:
  uint32_t depth_;
};

// A PC raster format the decoder does not know; the message names it and
// the platform ("Texture format DXT2 is not supported (PC Direct3D 9)").
class EUnsupportedFormat : public ETextureError {
 public:
  using ETextureError::ETextureError;
};

// A raster header whose width x height cannot be held in memory.
class ETextureTooLarge : public ETextureError {
 public:
  using ETextureError::ETextureError;
};

// A texture whose image or palette would lie (partly) past the end of the
// file: its declared size is not backed by bytes.
class ETextureDataPastEnd : public ETextureError {
 public:
  ETextureDataPastEnd() : ETextureError("Texture data runs past the end of the file") {}
};

// A texture whose raster header declares a pixel data size that disagrees
// with the layout in a way that cannot be followed safely; the message names
// the mismatch ("declared 1296 bytes, the layout needs 592"). Decoding it
// anyway would give noise.
class ETextureLayoutMismatch : public ETextureError {
 public:
  using ETextureError::ETextureError;
};

// An image the chosen encoder cannot write (e.g. an empty JPEG).
class EImageWrite : public ETextureError {
 public:
  using ETextureError::ETextureError;
};

}  // namespace txdview
