#!/bin/bash
# Times our MD5 against md5sum and our CRC-32 against zlib's crc32 on the
# same 1 GiB file (kept in the page cache), best of several runs each, and
# prints the ratios. Usage: compare_checksums.sh BUILD_DIR [SIZE_MIB]
set -euo pipefail
build=${1:?build folder}
size_mib=${2:-1024}
tool="$build/bench/sysdata/dv_checksum_file"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/data.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" > /dev/null

best() { sort -g | head -1; }
runs=5

md5sum_times=$(for _ in $(seq $runs); do
  s=$(date +%s.%N); md5sum "$file" > "$work/md5sum.out"; e=$(date +%s.%N)
  echo "$e - $s" | bc -l; done | best)
ours_md5=$(for _ in $(seq $runs); do "$tool" md5 "$file" | tee "$work/ours.out" | cut -d' ' -f2; done | best)
ours_crc=$(for _ in $(seq $runs); do "$tool" crc32 "$file" | tee "$work/crc.out" | cut -d' ' -f2; done | best)
zlib_crc=$(for _ in $(seq $runs); do "$tool" zlib-crc32 "$file" | tee "$work/zcrc.out" | cut -d' ' -f2; done | best)

[ "$(cut -d' ' -f1 "$work/md5sum.out")" = "$(cut -d' ' -f1 "$work/ours.out")" ] || { echo "MD5 differs"; exit 1; }
[ "$(cut -d' ' -f1 "$work/crc.out")" = "$(cut -d' ' -f1 "$work/zcrc.out")" ] || { echo "CRC-32 differs"; exit 1; }
read -r _ mem_ours _ mem_zlib < <("$tool" crc-in-memory "$file")

printf 'file: %d MiB\n' "$size_mib"
printf 'MD5     md5sum %.3f s  ours %.3f s  ours/md5sum time ratio %.3f\n' "$md5sum_times" "$ours_md5" \
  "$(echo "$ours_md5 / $md5sum_times" | bc -l)"
printf 'CRC-32  zlib   %.3f s  ours %.3f s  speed-up over zlib %.2fx (reading the file included)\n' \
  "$zlib_crc" "$ours_crc" "$(echo "$zlib_crc / $ours_crc" | bc -l)"
printf 'CRC-32  zlib   %.3f s  ours %.3f s  speed-up over zlib %.2fx (bytes in memory, as in the editor)\n' \
  "$mem_zlib" "$mem_ours" "$(echo "$mem_zlib / $mem_ours" | bc -l)"
