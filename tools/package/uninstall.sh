#!/bin/sh
# Removes what install.sh installed (for the current user, or, run as root,
# from /usr/local): the files it noted, then the folders it made, deepest
# first, where they are empty (a folder that holds someone else's file stays).
set -eu

if [ "$(id -u)" -eq 0 ]; then prefix=/usr/local; else prefix=$HOME/.local; fi
record=$prefix/share/kavorex

if [ ! -f "$record/installed-files" ]; then
  echo "Kavorex is not installed in $prefix (no $record/installed-files)." >&2
  exit 1
fi

while read -r f; do rm -f "$f"; done < "$record/installed-files"
folders=$(cat "$record/installed-folders" 2>/dev/null || true)
rm -f "$record/installed-files" "$record/installed-folders"
rmdir "$record" 2>/dev/null || true
# Reverse order puts a folder's subfolders before it.
echo "$folders" | sort -r | while read -r d; do
  [ -n "$d" ] && rmdir "$d" 2>/dev/null || true
done
echo "Removed Kavorex from $prefix."
