#!/usr/bin/env bash
# Checks the packages tools/package.sh wrote into BUILD_DIR/dist as a user
# receives them:
#   - the .deb holds exactly the expected files, with the expected control fields;
#   - lintian finds no error (its warnings are printed);
#   - unpacked into a scratch root, its LV2 bundle loads through the LV2 host
#     test and its kavorex-render runs and renders;
#   - the render tool's manual lists exactly the options of its --help;
#   - no binary holds the path of the source tree it was built in;
#   - packing the same build again gives the same bytes;
#   - the tarball's install.sh, for a user (into a scratch HOME) and for root
#     (into a scratch /usr/local), and its uninstall.sh leave nothing behind.
# Usage: check-package.sh BUILD_DIR, right after tools/package.sh BUILD_DIR (as tools/test.sh runs it)
set -euo pipefail
cd "$(dirname "$0")/../.."
source_root=$PWD
build=$(cd "$1" && pwd)
dist=$build/dist

version=$(sed -n 's/^project(Kavorex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=$dist/kavorex_${version}_${arch}.deb
tarball=$dist/kavorex-$version-linux-$arch.tar.gz
failures=0
passes=0

work=$(mktemp -d)
chmod 755 "$work" # the user install runs as nobody
trap 'rm -rf "$work"' EXIT

check() { # check NAME COMMAND...: runs one check, reports it, counts it
  local name=$1
  shift
  # Not in a condition, so that set -e stops the check at its first failing step.
  local status=0
  set +e
  ( set -e; "$@" ) > "$work/check-output.txt" 2>&1
  status=$?
  set -e
  if [ "$status" -eq 0 ]; then
    echo "passed: $name"
    passes=$((passes + 1))
  else
    echo "FAILED: $name" >&2
    sed 's/^/    /' "$work/check-output.txt" >&2
    failures=$((failures + 1))
  fi
}

# ---- what the .deb holds ------------------------------------------------------
file_list() {
  # The VST3 bundle's folder is named after the machine, as the VST3 layout asks.
  sed "s/@VST3_ARCH@/$(uname -m)-linux/" tests/package/expected-files.txt > "$work/expected-files.txt"
  dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | LC_ALL=C sort > "$work/files.txt"
  diff -u "$work/expected-files.txt" "$work/files.txt"
}
check "the .deb holds the expected files" file_list

control_fields() {
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = kavorex ] || { echo "Package: $(field Package)"; return 1; }
  [ "$(field Version)" = "$version" ] || { echo "Version: $(field Version)"; return 1; }
  [ "$(field Architecture)" = "$arch" ] || { echo "Architecture: $(field Architecture)"; return 1; }
  [ "$(field Provides)" = lv2-plugin ] || { echo "Provides: $(field Provides)"; return 1; }
  [ "$(field Section)" = sound ] || { echo "Section: $(field Section)"; return 1; }
  [[ $(field Installed-Size) =~ ^[0-9]+$ ]] || { echo "Installed-Size: $(field Installed-Size)"; return 1; }
  [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || { echo "no Maintainer or Description"; return 1; }
  # What the binaries link (computed) and what the standalone opens at run time.
  local depends
  depends=$(field Depends)
  local names
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<< "$depends")
  for package in libc6 libstdc++6 libasound2 libfreetype6 libx11-6 libxext6 libxrandr2; do
    grep -qxF "$package" <<< "$names" || { echo "Depends lacks $package: $depends"; return 1; }
  done
}
check "the control fields" control_fields

no_lintian_error() {
  lintian --pedantic --display-info "$deb" 2>/dev/null | tee "$work/lintian.txt"
  ! grep -q '^E: ' "$work/lintian.txt"
}
check "lintian finds no error" no_lintian_error
echo "lintian says:"
sed 's/^/    /' "$work/lintian.txt"

# ---- the unpacked .deb ----------------------------------------------------------
root=$work/root
dpkg -x "$deb" "$root"

lv2_host_test() {
  HOME=$work/home-lv2 KAVOREX_LV2_BUNDLE=$root/usr/lib/lv2/Kavorex.lv2 \
    "$build/tests/lv2/kavorex_lv2_tests" --gtest_brief=1
}
check "the unpacked LV2 bundle loads through the LV2 host test" lv2_host_test

render_runs() {
  mkdir -p "$work/home-render"
  HOME=$work/home-render "$root/usr/bin/kavorex-render" --help > "$work/help.txt"
  grep -q 'usage: kavorex-render' "$work/help.txt"
  HOME=$work/home-render "$root/usr/bin/kavorex-render" --init --note 0:60:100 --length 0.25 -o "$work/hit.wav"
  [ "$(head -c 4 "$work/hit.wav")" = RIFF ]
}
check "the unpacked kavorex-render runs and renders" render_runs

manual_agrees() {
  # Every option named in --help is in the manual, and the manual names no other.
  "$root/usr/bin/kavorex-render" --help | grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u > "$work/help-options.txt"
  zcat "$root/usr/share/man/man1/kavorex-render.1.gz" | sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' \
    | LC_ALL=C sort -u > "$work/man-options.txt"
  [ -s "$work/help-options.txt" ] && diff -u "$work/help-options.txt" "$work/man-options.txt"
}
check "the render tool's manual lists the options of its --help" manual_agrees

manuals_render() {
  for page in kavorex kavorex-render; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | tee "$work/man-warnings.txt"
    [ ! -s "$work/man-warnings.txt" ]
  done
}
check "both manual pages format without a warning" manuals_render

no_build_paths() {
  local found=0
  while IFS= read -r f; do
    # Into a file first: grep -q stopping early would end strings by SIGPIPE and hide a find.
    strings -a "$f" > "$work/strings.txt"
    if grep -qF "$source_root" "$work/strings.txt"; then echo "$f holds $source_root"; found=1; fi
    if grep -qF "$build" "$work/strings.txt"; then echo "$f holds $build"; found=1; fi
  done < <(find "$root/usr/bin" "$root/usr/lib" -type f)
  [ "$found" -eq 0 ]
}
check "no file holds the build's paths" no_build_paths

desktop_files_valid() {
  desktop-file-validate "$root/usr/share/applications/example.lumbrane.Kavorex.desktop"
  appstreamcli validate --no-net "$root/usr/share/metainfo/example.lumbrane.Kavorex.metainfo.xml"
}
check "the desktop entry and the AppStream metainfo validate" desktop_files_valid

# ---- reproducible ---------------------------------------------------------------
packed_again() {
  cp "$deb" "$tarball" "$work/"
  bash tools/package.sh "$build" > "$work/package-again.txt" 2>&1 || { cat "$work/package-again.txt"; return 1; }
  # (A package made before the last commit differs by its dates: pack again first.)
  cmp "$work/$(basename "$deb")" "$deb" && cmp "$work/$(basename "$tarball")" "$tarball"
}
check "packing the same build again gives the same bytes" packed_again

# ---- the tarball's install.sh and uninstall.sh ------------------------------------
unpack_tarball() {
  rm -rf "$work/tar"
  mkdir -p "$work/tar"
  tar -C "$work/tar" -xzf "$tarball"
  chmod -R a+rX "$work/tar"
}

# Someone else's files in the same folders, which uninstall.sh must leave alone.
plant_others() {
  mkdir -p "$1/share/applications" "$1/bin"
  echo other > "$1/share/applications/other.desktop"
  echo other > "$1/bin/other"
}

user_install() {
  unpack_tarball
  local home=$work/user-home
  mkdir -p "$home"
  plant_others "$home/.local"
  find "$home" | LC_ALL=C sort > "$work/before.txt"
  chown -R nobody: "$home"
  local as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" PATH=/usr/bin:/bin)
  "${as_nobody[@]}" sh "$work/tar/kavorex-$version-linux-$arch/install.sh"
  for f in .vst3/Kavorex.vst3/Contents/$(uname -m)-linux/Kavorex.so .lv2/Kavorex.lv2/manifest.ttl \
           .local/bin/kavorex .local/share/applications/example.lumbrane.Kavorex.desktop \
           .local/share/icons/hicolor/48x48/apps/example.lumbrane.Kavorex.png .local/share/man/man1/kavorex.1.gz; do
    [ -f "$home/$f" ] || { echo "install.sh did not install ~/$f"; return 1; }
  done
  "${as_nobody[@]}" "$home/.local/bin/kavorex-render" --help > /dev/null
  HOME=$work/home-lv2 KAVOREX_LV2_BUNDLE=$home/.lv2/Kavorex.lv2 \
    "$build/tests/lv2/kavorex_lv2_tests" --gtest_brief=1 --gtest_filter='*ComeFrom*:*Renders*'
  "${as_nobody[@]}" sh "$home/.local/share/kavorex/uninstall.sh"
  find "$home" | LC_ALL=C sort > "$work/after.txt"
  diff -u "$work/before.txt" "$work/after.txt"
}
check "install.sh into a scratch HOME, and uninstall.sh leaves nothing behind" user_install

root_install() {
  unpack_tarball
  # A scratch /usr/local, seen by this process alone.
  unshare --mount sh -euc '
    mount -t tmpfs scratch /usr/local
    mkdir -p /usr/local/bin /usr/local/share
    echo other > /usr/local/bin/other
    find /usr/local | LC_ALL=C sort > "$1/before-root.txt"
    sh "$2/install.sh"
    test -f /usr/local/lib/vst3/Kavorex.vst3/Contents/$(uname -m)-linux/Kavorex.so
    test -f /usr/local/lib/lv2/Kavorex.lv2/manifest.ttl
    test -x /usr/local/bin/kavorex
    /usr/local/bin/kavorex-render --help > /dev/null
    sh /usr/local/share/kavorex/uninstall.sh
    find /usr/local | LC_ALL=C sort > "$1/after-root.txt"
  ' sh "$work" "$work/tar/kavorex-$version-linux-$arch"
  diff -u "$work/before-root.txt" "$work/after-root.txt"
}
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  check "install.sh as root into a scratch /usr/local, and uninstall.sh leaves it as it was" root_install
else
  echo "skipped: install.sh as root (needs root and a mount namespace)"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
