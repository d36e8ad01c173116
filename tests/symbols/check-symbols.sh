#!/usr/bin/env bash
# Checks what a built binary holds, from its symbol tables.
#
#   check-symbols.sh exports BINARY NAME...
#     The binary's dynamic symbol table defines exactly these names: a plug-in
#     offers the host its entry points and nothing of its own code, which a
#     host's other plug-ins could otherwise replace at load time.
#   check-symbols.sh absent BINARY ARCHIVE...
#     The binary defines none of the functions and data that the archives
#     define: the program links none of their code.
#   check-symbols.sh namespaced BINARY ARCHIVE...
#     Every function and datum of the archives that the binary holds lies in
#     the project's namespace, kavorex: none of ours can clash with a name of
#     the host's or another plug-in's code.
set -euo pipefail

mode=$1
binary=$2
shift 2

names_of() { awk 'NF == 3 { sub (/@.*/, "", $3); print $3 }' | LC_ALL=C sort -u; }

case $mode in
  exports)
    actual=$(nm -D --defined-only "$binary" | names_of)
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort -u)
    extra=$(LC_ALL=C comm -23 <(echo "$actual") <(echo "$expected"))
    missing=$(LC_ALL=C comm -13 <(echo "$actual") <(echo "$expected"))
    if [ -n "$extra" ] || [ -n "$missing" ]; then
      echo "$binary exports $(echo "$extra" | grep -c . || true) symbols beyond its entry points:" >&2
      echo "$extra" | c++filt | head -n 40 >&2 || true
      [ -z "$missing" ] || { echo "and lacks:" >&2; echo "$missing" >&2; }
      exit 1
    fi
    ;;
  absent)
    # The archives' own definitions: global and strong (code, data, read-only
    # data, zeroed data). Weak ones are inline functions and template
    # instances that any other code may hold too.
    own=$(nm --defined-only -g "$@" 2> /dev/null | awk 'NF == 3 && $2 ~ /^[TDRB]$/' | names_of)
    [ -n "$own" ] || { echo "no definitions found in $*" >&2; exit 1; }
    present=$(nm --defined-only "$binary" | names_of)
    found=$(LC_ALL=C comm -12 <(echo "$own") <(echo "$present"))
    if [ -n "$found" ]; then
      echo "$binary holds $(echo "$found" | wc -l) definitions of $*:" >&2
      echo "$found" | c++filt | head -n 40 >&2 || true
      exit 1
    fi
    ;;
  namespaced)
    own=$(nm --defined-only -g "$@" 2> /dev/null | awk 'NF == 3 && $2 ~ /^[TDRB]$/' | names_of)
    [ -n "$own" ] || { echo "no definitions found in $*" >&2; exit 1; }
    present=$(nm --defined-only "$binary" | names_of)
    # AddressSanitizer's one-definition indicators name the datum they guard.
    outside=$(LC_ALL=C comm -12 <(echo "$own") <(echo "$present") | sed 's/^__odr_asan\.//' | c++filt \
      | sed -E 's/^((non-)?virtual thunk to |(typeinfo( name)?|vtable|VTT|construction vtable|guard variable|TLS init function|thread-local wrapper routine) for )+//' \
      | grep -v '^kavorex::' || true)
    if [ -n "$outside" ]; then
      echo "$binary holds $(echo "$outside" | wc -l) definitions of $* outside namespace kavorex:" >&2
      echo "$outside" | head -n 40 >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 exports BINARY NAME... | absent BINARY ARCHIVE... | namespaced BINARY ARCHIVE..." >&2
    exit 2
    ;;
esac
