#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sysdata {

// MD5 (RFC 1321) running state; the caller owns it.
struct Md5Context {
  uint32_t State[4];
  uint32_t Count[2];  // message length in bits, low word first
  uint8_t Buffer[64];
};

void Md5Start(Md5Context& context);
void Md5Add(Md5Context& context, const void* bytes, size_t count);
// Pads, appends the length and returns the digest as 32 lower-case hex digits.
// The context is spent afterwards; start it again to reuse it.
std::string Md5Finish(Md5Context& context);

}  // namespace sysdata
