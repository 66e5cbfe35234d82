#!/bin/bash
# Sourced: start_pulse starts a private PulseAudio server with one null sink (no sound card
# needed) and exports PULSE_SERVER; stop_pulse ends it. The mute test's probe process reaches it
# through Wine's PulseAudio driver. Does nothing (returns 1) when PulseAudio is not installed.
start_pulse() {
  command -v pulseaudio >/dev/null 2>&1 || return 1
  PULSE_DIR=$(mktemp -d /tmp/launcher-pulse.XXXXXX)
  XDG_RUNTIME_DIR="$PULSE_DIR" HOME="$PULSE_DIR" pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -F /dev/null \
    --load="module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" \
    --load="module-null-sink sink_name=launcher_test" >/dev/null 2>&1 &
  PULSE_PID=$!
  local i
  for i in $(seq 50); do
    [[ -S "$PULSE_DIR/native" ]] && break
    sleep 0.1
  done
  if [[ -S "$PULSE_DIR/native" ]] && kill -0 "$PULSE_PID" 2>/dev/null; then
    export PULSE_SERVER="unix:$PULSE_DIR/native"
    return 0
  fi
  stop_pulse
  return 1
}
stop_pulse() {
  [[ -n "${PULSE_PID:-}" ]] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null || true
  [[ -n "${PULSE_DIR:-}" ]] && rm -rf "$PULSE_DIR"
  PULSE_PID=
  PULSE_DIR=
  unset PULSE_SERVER
}
