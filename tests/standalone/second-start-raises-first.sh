#!/usr/bin/env bash
# Starts the standalone program twice on a virtual display, as a user starting
# it from the menu a second time would. The second start must hand over to the
# first (which asks the window manager to bring its window to the front, the
# _NET_ACTIVE_WINDOW request a root-window listener sees) and end at once,
# rather than open a second window that fights the first for the audio device.
# The first copy then quits on an interrupt, keeping its device setup and
# state in ~/.config/Kavorex.settings, and a later start is a first start again.
# Usage: second-start-raises-first.sh PATH-TO-STANDALONE
set -euo pipefail

program=$1

if [ -z "${KAVOREX_ON_OWN_DISPLAY:-}" ]; then
  exec env KAVOREX_ON_OWN_DISPLAY=1 xvfb-run -a bash "$0" "$@"
fi

work=$(mktemp -d)
listener=""
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null || true
  [ -n "$listener" ] && kill "$listener" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
mkdir -p "$HOME"

fail() {
  echo "$1" >&2
  for f in "$work"/*.txt; do echo "--- $(basename "$f"):" >&2; cat "$f" >&2; done
  exit 1
}

# Every request to raise a window goes to the root window.
xev -root -event substructure > "$work/root-events.txt" 2>&1 &
listener=$!
raise_requests() { grep -c _NET_ACTIVE_WINDOW "$work/root-events.txt" || true; }
# Counted from the whole list (grep -q would stop reading it and end xwininfo early).
kavorex_windows() { xwininfo -root -tree | grep -c '"Kavorex": ("Kavorex"' || true; }

# Waits until the first copy's window is up and it listens for later starts.
start_first() {
  "$program" > "$work/first-output.txt" 2>&1 &
  first=$!
  for _ in $(seq 1 60); do
    sleep 0.5
    kill -0 "$first" 2>/dev/null || fail "the first start ended by itself"
    if [ -s "$HOME/.config/Kavorex.instance" ] && [ "$(kavorex_windows)" -gt 0 ]; then
      sleep 1 # let the window's own first request to be raised arrive
      return
    fi
  done
  fail "the first start opened no window"
}

start_first
before=$(raise_requests)

status=0
timeout 30 "$program" > "$work/second-output.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
grep -q "Kavorex is already running: its window was brought to the front." "$work/second-output.txt" \
  || fail "the second start did not say that it handed over to the first"
windows=$(kavorex_windows)
[ "$windows" -eq 1 ] || fail "expected one Kavorex window, found $windows"
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"

for _ in $(seq 1 20); do
  [ "$(raise_requests)" -gt "$before" ] && break
  sleep 0.25
done
[ "$(raise_requests)" -gt "$before" ] || fail "the first copy did not ask for its window to be raised"

# An interrupt quits the first copy as its window's close button does: the
# device setup and the state are kept for the next start.
kill -INT "$first"
status=0
wait "$first" || status=$?
first=""
[ "$status" -eq 0 ] || fail "the first copy ended with status $status on an interrupt"
for key in audioSetup filterState; do
  grep -q "name=\"$key\"" "$HOME/.config/Kavorex.settings" || fail "Kavorex.settings holds no $key"
done

# The lock went with the first copy: the next start opens a window of its own.
start_first
echo "the second start handed over to the first; settings kept; a later start opens its window"
