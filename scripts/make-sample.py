#!/usr/bin/env python3
"""Writes samples/sample.bin: a small file that shows what Datavis displays
well: plain text, a run of zeros, a UTF-16 string and a few timestamps."""
import struct
import sys

out = bytearray()
out += b"DATAVIS SAMPLE\x00\x01\x02\x03"
out += b"The quick brown fox jumps over the lazy dog. 0123456789\r\n"
out += bytes(48)                                   # zeros
out += "Unicode: Grüße, Ελληνικά, 日本語".encode("utf-16-le") + b"\x00\x00"
out += bytes(8)
# 2026-12-13 12:00:00 UTC in four encodings
unix = 1797163200
out += b"UNIX32:" + struct.pack("<I", unix)
out += b"FILETIME:" + struct.pack("<Q", (unix + 11644473600) * 10_000_000)
# DOS date and time: 2026-12-13 12:00:00
dos_date = ((2026 - 1980) << 9) | (12 << 5) | 13
dos_time = (12 << 11) | (0 << 5) | 0
out += b"DOS:" + struct.pack("<HH", dos_time, dos_date)
out += b"OLE:" + struct.pack("<d", 25569 + unix / 86400)
out += bytes(range(256))                           # every byte value once
out += b"\xde\xad\xbe\xef" * 8
target = sys.argv[1] if len(sys.argv) > 1 else "samples/sample.bin"
with open(target, "wb") as f:
    f.write(out)
