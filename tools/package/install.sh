#!/bin/sh
# Installs Kavorex from this unpacked archive: for the current user into
# ~/.vst3, ~/.lv2 and ~/.local, or, run as root, for everyone into
# /usr/local/lib/vst3, /usr/local/lib/lv2 and /usr/local. It notes every file
# it puts in place and every folder it had to make, so that uninstall.sh
# (installed beside them) removes exactly those and nothing of anyone else's.
set -eu
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -eq 0 ]; then
  prefix=/usr/local
  vst3=/usr/local/lib/vst3
  lv2=/usr/local/lib/lv2
else
  prefix=$HOME/.local
  vst3=$HOME/.vst3
  lv2=$HOME/.lv2
fi
record=$prefix/share/kavorex
files_new=$(mktemp)
folders_new=$(mktemp)
trap 'rm -f "$files_new" "$folders_new"' EXIT

# Makes a folder and its missing parents, noting each one made.
make_folder() {
  [ -d "$1" ] && return 0
  make_folder "$(dirname "$1")"
  mkdir "$1"
  echo "$1" >> "$folders_new"
}

put() { # put FROM TO MODE
  make_folder "$(dirname "$2")"
  cp "$1" "$2.kavorex-new"
  chmod "$3" "$2.kavorex-new"
  mv -f "$2.kavorex-new" "$2"
  echo "$2" >> "$files_new"
}

put_tree() { # put_tree FROM-FOLDER TO-FOLDER
  (cd "$1" && find . -type f | sort) | while read -r f; do
    f=${f#./}
    if [ -x "$1/$f" ]; then mode=755; else mode=644; fi
    put "$1/$f" "$2/$f" "$mode"
  done
}

# An earlier install's record is kept: what it made is still this install's.
if [ -f "$record/installed-folders" ]; then cat "$record/installed-folders" >> "$folders_new"; fi
rm -rf "$vst3/Kavorex.vst3" "$lv2/Kavorex.lv2"
put_tree "$here/usr/lib/vst3/Kavorex.vst3" "$vst3/Kavorex.vst3"
put_tree "$here/usr/lib/lv2/Kavorex.lv2" "$lv2/Kavorex.lv2"
put "$here/usr/bin/kavorex" "$prefix/bin/kavorex" 755
put "$here/usr/bin/kavorex-render" "$prefix/bin/kavorex-render" 755
put_tree "$here/usr/share" "$prefix/share"
put "$here/uninstall.sh" "$record/uninstall.sh" 755
sort -u "$files_new" > "$record/installed-files"
sort -u "$folders_new" > "$record/installed-folders"

# No menu or icon cache is rebuilt: desktops watch these folders, and a cache
# written here would outlive uninstall.sh or belong to other programs too.
echo "Installed Kavorex: VST3 in $vst3, LV2 in $lv2, the programs in $prefix/bin."
case ":$PATH:" in *":$prefix/bin:"*) ;; *) echo "Add $prefix/bin to PATH to start kavorex and kavorex-render by name." ;; esac
echo "To remove it: sh $record/uninstall.sh"
