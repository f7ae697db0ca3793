#!/usr/bin/env bash
# wadtool packs a folder, lists it and extracts it byte for byte, in every storage form; it refuses
# damaged archives and entries that would leave the target folder.
set -euo pipefail
bin="$1"
tool="$bin/wadtool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A small asset tree: nested folders, an empty file, random and compressible data, a non-ASCII name.
src="$work/src"
mkdir -p "$src/gfx/gui/game" "$src/sfx" "$src/fonts/code page"
head -c 20000 /dev/urandom > "$src/sfx/noise.ogg"
for i in $(seq 1 1000); do echo "line $i of a very compressible text"; done > "$src/gfx/gui/game/skin.tga.ini"
: > "$src/empty.bin"
printf 'caf\xc3\xa9' > "$src/fonts/code page/caf"$'\xc3\xa9'".txt"
head -c 9 /dev/urandom > "$src/gfx/odd-size.dat"

# Checks one packed archive: every file listed, the right entries compressed, extracted unchanged.
roundTrip() {
  local mode=$1 tree=$2 compressible=$3 incompressible=$4
  local archive="$work/main$mode.dat" out="$work/out$mode"
  "$tool" pack "$tree" "$archive" "$mode" > /dev/null
  local listing
  listing=$("$tool" list "$archive")
  [ "$(echo "$listing" | wc -l)" -eq "$(find "$tree" -type f | wc -l)" ] || fail "$mode: listing misses files: $listing"
  grep -q " $compressible$" <<< "$listing" || fail "$mode: entry $compressible missing: $listing"
  if [ "$mode" = --store ]; then
    ! grep -q COMPRESSED <<< "$listing" || fail "$mode: an entry was compressed"
  else
    grep " $compressible$" <<< "$listing" | grep -q COMPRESSED || fail "$mode: text not compressed"
    grep " $incompressible$" <<< "$listing" | grep -q " OK " || fail "$mode: random data was compressed"
  fi
  "$tool" extract "$archive" "$out" > /dev/null
  diff -r "$tree" "$out" || fail "$mode: extracted tree differs"
}
roundTrip --store "$src" gfx/gui/game/skin.tga.ini sfx/noise.ogg
roundTrip --zlib "$src" gfx/gui/game/skin.tga.ini sfx/noise.ogg
# Zopfli is slow under the sanitizers: a smaller tree shows it.
small="$work/small"
mkdir -p "$small/gfx"
head -c 3000 "$src/gfx/gui/game/skin.tga.ini" > "$small/gfx/skin.tga.ini"
head -c 2000 "$src/sfx/noise.ogg" > "$small/noise.ogg"
: > "$small/empty.bin"
roundTrip --zopfli "$small" gfx/skin.tga.ini noise.ogg

# The same folder gives the same archive.
"$tool" pack "$src" "$work/again.dat" --zlib > /dev/null
cmp -s "$work/main--zlib.dat" "$work/again.dat" || fail "packing is not reproducible"

# An image that cannot be read stops packing: its preload record cannot be built.
mkdir -p "$work/badimage"
head -c 9 /dev/zero > "$work/badimage/broken.tga"
if "$tool" pack "$work/badimage" "$work/bad.dat" 2> "$work/err.txt"; then fail "a broken image was packed"; fi
grep -q "TGA is truncated." "$work/err.txt" || fail "no image report: $(cat "$work/err.txt")"
[ ! -e "$work/bad.dat" ] || fail "an archive was written for a broken image"

# A damaged archive ends with the fatal report and a failure code.
head -c 150 "$work/main--store.dat" > "$work/cut.dat"
if "$tool" list "$work/cut.dat" 2> "$work/err.txt"; then fail "a cut archive was listed"; fi
grep -q "is damaged" "$work/err.txt" || fail "no damage report: $(cat "$work/err.txt")"

# An archive whose entry name climbs out of the target folder: one plain record "../evil".
{
  printf '\x02\x00\x00\x00\x01\x00\x00\x00'
  printf '../evil'; head -c 73 /dev/zero
  printf '\x68\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  head -c 4 /dev/zero
  printf 'X'
} > "$work/evil.dat"
"$tool" list "$work/evil.dat" | grep -q ' \.\./evil$' || fail "crafted archive unreadable"
mkdir -p "$work/target"
if "$tool" extract "$work/evil.dat" "$work/target" 2> "$work/err.txt"; then fail "a climbing entry was extracted"; fi
[ ! -e "$work/evil" ] || fail "a file was written outside the target folder"
grep -q "refusing" "$work/err.txt" || fail "no refusal: $(cat "$work/err.txt")"

echo "wadtool: pack, list and extract round trips hold"
