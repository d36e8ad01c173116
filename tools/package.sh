#!/usr/bin/env bash
# Builds the two packages of a release from a clean Release build:
#   kavorex_<version>_<arch>.deb           for Debian and its derivatives
#   kavorex-<version>-linux-<arch>.tar.gz  the same tree, with install.sh and uninstall.sh
#
#   bash tools/package.sh              a clean build in build-package/, packages in build-package/dist/
#   bash tools/package.sh BUILD_DIR    packages from an existing Release build (CI reuses build/),
#                                      written to BUILD_DIR/dist/
#
# Both are reproducible: every timestamp is the last commit's (SOURCE_DATE_EPOCH),
# files are listed in sorted order with root as their owner, and the compressors
# store no names or times, so building twice gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
here=tools/package

bash tools/setup.sh

version=$(sed -n 's/^project(Kavorex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH
release_date=$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)

if [ $# -ge 1 ]; then
  build=$1
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  if [ "$build_type" != Release ]; then
    echo "$build is not a Release build folder (CMAKE_BUILD_TYPE=${build_type:-none})" >&2
    exit 2
  fi
else
  build=build-package
  rm -rf "$build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVOREX_TESTS=OFF -DKAVOREX_BENCH=OFF
fi
# Ninja builds in parallel by itself (CMAKE_BUILD_PARALLEL_LEVEL sets how widely).
cmake --build "$build" --target Kavorex_VST3 Kavorex_LV2 Kavorex_Standalone kavorex-render

artefacts=$build/Kavorex_artefacts/Release
dist=$(cd "$build" && pwd)/dist
stage=$dist/stage
rm -rf "$dist"
mkdir -p "$stage"
umask 022

# ---- the installed tree ------------------------------------------------------
install -d "$stage/usr/bin" "$stage/usr/lib/vst3" "$stage/usr/lib/lv2"
cp -r "$artefacts/VST3/Kavorex.vst3" "$stage/usr/lib/vst3/"
cp -r "$artefacts/LV2/Kavorex.lv2" "$stage/usr/lib/lv2/"
install -m 755 "$artefacts/Standalone/Kavorex" "$stage/usr/bin/kavorex"
install -m 755 "$build/tools/kavorex-render" "$stage/usr/bin/kavorex-render"
# Stripped as Debian strips: the symbol tables go, the build id stays.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/kavorex" "$stage/usr/bin/kavorex-render"
find "$stage/usr/lib" -name '*.so' -exec strip --remove-section=.comment --remove-section=.note --strip-unneeded {} +

share=$stage/usr/share
install -D -m 644 "$here/example.lumbrane.Kavorex.desktop" "$share/applications/example.lumbrane.Kavorex.desktop"
install -d "$share/metainfo"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$release_date/" "$here/example.lumbrane.Kavorex.metainfo.xml.in" \
  > "$share/metainfo/example.lumbrane.Kavorex.metainfo.xml"
install -D -m 644 "$here/kavorex-icon.svg" "$share/icons/hicolor/scalable/apps/example.lumbrane.Kavorex.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  install -d "$share/icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$here/kavorex-icon.svg" -o "$share/icons/hicolor/${size}x${size}/apps/example.lumbrane.Kavorex.png"
done

# The standalone program's manual is written by hand; the render tool's is made
# from its --help, so the two cannot drift apart (the package test compares them).
install -d "$share/man/man1"
sed -e "s/@VERSION@/$version/" "$here/kavorex.1" | gzip -9n > "$share/man/man1/kavorex.1.gz"
help2man --no-info --version-string="$version" \
  --name="render the Kavorex drum synthesizer into WAV files" --include="$here/kavorex-render.h2m" \
  "$stage/usr/bin/kavorex-render" | gzip -9n > "$share/man/man1/kavorex-render.1.gz"

install -D -m 644 "$here/copyright" "$share/doc/kavorex/copyright"
printf 'kavorex (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- Lumbrane <support@lumbrane.example>  %s\n' \
  "$version" "$version" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n > "$share/doc/kavorex/changelog.gz"

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/usr/bin/kavorex" "$stage/usr/bin/kavorex-render"

# ---- the Debian package -------------------------------------------------------
# The libraries the binaries link, as Debian names them (dpkg-shlibdeps reads
# the binaries), and the X11 libraries JUCE opens at run time, which no ELF
# header names: their packages are looked up from the files.
shlibs_work=$(mktemp -d)
trap 'rm -rf "$shlibs_work"' EXIT
mkdir -p "$shlibs_work/debian"
printf 'Source: kavorex\n\nPackage: kavorex\nArchitecture: any\n' > "$shlibs_work/debian/control"
elf_files=()
while IFS= read -r f; do elf_files+=("$f"); done \
  < <(find "$stage/usr/bin" "$stage/usr/lib" -type f \( -name '*.so' -o -perm -u+x \) | LC_ALL=C sort)
linked=$(cd "$shlibs_work" && dpkg-shlibdeps -O "${elf_files[@]/#/-e}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$linked" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
opened=()
for soname in libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrandr.so.2; do
  # awk reads to the end: a reader that stops early would end ldconfig by SIGPIPE.
  path=$(ldconfig -p | awk -v s="$soname" '$1 == s && path == "" { path = $NF } END { print path }')
  [ -n "$path" ] || { echo "cannot find $soname, which the standalone program opens" >&2; exit 1; }
  package=$(dpkg-query -S "$(readlink -f "$path")" 2>/dev/null | sed -n '1s/:.*//p' || true)
  [ -n "$package" ] || { echo "no package holds $path ($soname)" >&2; exit 1; }
  opened+=("$package")
done
depends="$linked, $(printf '%s\n' "${opened[@]}" | sort -u | paste -sd, | sed 's/,/, /g')"

# In KiB, one per started KiB of each file and one per folder, as dpkg counts it.
installed_size=$(find "$stage" -mindepth 1 \( -type f -printf '%s\n' -o -type d -printf '1024\n' \) \
  | awk '{ total += int(($1 + 1023) / 1024) } END { print total }')

install -d -m 755 "$stage/DEBIAN"
cat > "$stage/DEBIAN/control" <<EOF
Package: kavorex
Version: $version
Architecture: $arch
Maintainer: Lumbrane <support@lumbrane.example>
Installed-Size: $installed_size
Depends: $depends
Provides: lv2-plugin
Section: sound
Priority: optional
Homepage: https://lumbrane.example
Description: electronic drum synthesizer (VST3, LV2 and standalone)
 Kavorex turns every MIDI note into a synthesized drum hit: tone, skin, bend,
 click, filtered noise and multi-hit, shaped by envelopes, a filter, drive,
 bit and rate reduction and three integer engine modes, and sent through an
 eight-band equalizer, a compressor, a reverb and a look-ahead limiter.
 .
 It comes with 276 factory sounds and thirteen kits of sixteen pads. This
 package holds the VST3 and LV2 plug-ins for hosts, the standalone program
 kavorex, which plays through its own audio and MIDI devices, and
 kavorex-render, which renders sounds, MIDI files and kits into WAV files.
EOF
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

deb=$dist/kavorex_${version}_${arch}.deb
# One compressor thread: xz cuts its stream into blocks by the thread count, so
# machines with more cores would otherwise write other bytes.
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$stage" "$deb" >/dev/null

# ---- the tarball --------------------------------------------------------------
top=kavorex-$version-linux-$arch
tree=$dist/$top
mkdir -p "$tree"
cp -a "$stage/usr" "$tree/usr"
install -m 755 "$here/install.sh" "$here/uninstall.sh" "$tree/"
find "$tree" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
tarball=$dist/$top.tar.gz
tar -C "$dist" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
  --mtime="@$SOURCE_DATE_EPOCH" -cf - "$top" | gzip -9n > "$tarball"
rm -rf "$tree"

echo "Built $deb"
echo "Built $tarball"
