#!/bin/bash
# Sourced: start_xvfb starts a private virtual display and exports DISPLAY; stop_xvfb ends it.
# start_dpi_xvfb starts a second, larger one for the tests at 120, 144 and 192 DPI (a start window
# is 2110 x 1176 pixels at 192) and exports it as LAUNCHER_DPI_DISPLAY (winerun.sh takes it for
# those tests); stop_xvfb ends it too.
_xvfb_on_free_display() {  # SIZE -> sets _XVFB_N and _XVFB_PID
  local n i
  for n in $(seq 91 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "$1"x24 -nolisten tcp >/dev/null 2>&1 &
    _XVFB_PID=$!
    for i in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      sleep 0.1
    done
    if kill -0 "$_XVFB_PID" 2>/dev/null; then
      _XVFB_N=$n
      return 0
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}
start_xvfb() {
  _xvfb_on_free_display 1280x800 || return 1
  XVFB_PID=$_XVFB_PID
  export DISPLAY=":$_XVFB_N"
}
start_dpi_xvfb() {
  _xvfb_on_free_display 2560x1600 || return 1
  XVFB_DPI_PID=$_XVFB_PID
  export LAUNCHER_DPI_DISPLAY=":$_XVFB_N"
}
stop_xvfb() {
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  [[ -n "${XVFB_DPI_PID:-}" ]] && kill "$XVFB_DPI_PID" 2>/dev/null || true
  XVFB_PID= XVFB_DPI_PID=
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
