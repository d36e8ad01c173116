#!/usr/bin/env bash
# Starts the standalone program on a virtual display of its own, once with the
# stored window scale at 100 % and once at 150 %, and checks that the window
# opens, stays up, and grows by exactly half the 1240 x 800 design size. Its
# frame (title bar and border) is the same in both runs, so the difference
# measures the content alone.
# Usage: opens-at-stored-scale.sh PATH-TO-STANDALONE
set -euo pipefail

program=$1

if [ -z "${KAVOREX_ON_OWN_DISPLAY:-}" ]; then
  # A screen large enough for the window at 150 %.
  exec env KAVOREX_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 2560x1600x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the window's size as "WIDTHxHEIGHT" once it is mapped.
window_size_at_scale() {
  local scale=$1 home="$work/home-$1"
  mkdir -p "$home/Documents/Kavorex"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<KavorexSettings windowScale="%s" skin="modern"/>\n' "$scale" \
    > "$home/Documents/Kavorex/Kavorex.settings"

  HOME="$home" "$program" > "$work/output-$scale.txt" 2>&1 &
  local pid=$! size=""
  for _ in $(seq 1 60); do
    sleep 0.5
    size=$(xwininfo -root -tree | sed -n 's/^ *0x[0-9a-f]* "Kavorex": ("Kavorex" "Kavorex") *\([0-9]*x[0-9]*\)+.*/\1/p' | head -n 1)
    [ -n "$size" ] && break
  done
  sleep 1 # the window must stay up, not just appear

  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended by itself at scale $scale:" >&2
    cat "$work/output-$scale.txt" >&2
    exit 1
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true

  if [ -z "$size" ]; then
    echo "no Kavorex window appeared at scale $scale" >&2
    exit 1
  fi
  echo "$size"
}

at100=$(window_size_at_scale 100)
at150=$(window_size_at_scale 150)
echo "window at 100 %: $at100, at 150 %: $at150"

grow_width=$(( ${at150%x*} - ${at100%x*} ))
grow_height=$(( ${at150#*x} - ${at100#*x} ))
if [ "$grow_width" -ne 620 ] || [ "$grow_height" -ne 400 ]; then
  echo "expected the window to grow by 620 x 400, it grew by $grow_width x $grow_height" >&2
  exit 1
fi
