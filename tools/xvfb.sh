#!/bin/bash
# Sourced: start_xvfb starts a private virtual display and exports DISPLAY; stop_xvfb ends it.
start_xvfb() {
  local n
  for n in $(seq 91 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}
stop_xvfb() {
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
# Benchmarks: the display server on the last core and what is measured on the first (sharing a
# core with the display server, whose drawing runs beside the program's, made whole stretches of
# a run two to three times slower at random). Sets BENCH_PIN, a command prefix (none on one core).
pin_display_apart() {  # PID of the display server
  BENCH_PIN=()
  if (( $(nproc) >= 2 )) && command -v taskset >/dev/null &&
     taskset -p -c $(( $(nproc) - 1 )) "$1" >/dev/null 2>&1; then
    BENCH_PIN=(taskset -c 0)
  fi
}
