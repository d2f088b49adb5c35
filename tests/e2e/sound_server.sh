#!/usr/bin/env bash
# A PulseAudio server of the tests' own, with a null sink (morsemid_test)
# whose monitor the end-to-end tests record: the program plays into it as
# into any sound server, and nothing is heard.
#
#   tests/e2e/sound_server.sh start   starts it (unless it runs already)
#   tests/e2e/sound_server.sh stop    stops it
#   tests/e2e/sound_server.sh env     prints the PULSE_SERVER setting for it
#
# It runs as whoever starts it, root included, with a runtime folder of its
# own (MORSEMID_SOUND_DIR, by default one in /tmp for the user), so it
# never meets a desktop's server.
set -euo pipefail

dir=${MORSEMID_SOUND_DIR:-${TMPDIR:-/tmp}/morsemid-sound-$(id -u)}
socket=$dir/pulse/native

running() {
  [ -S "$socket" ] && PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1
}

start() {
  if running; then return 0; fi
  mkdir -p "$dir/home"
  chmod 700 "$dir"
  # As root the server would run system-wide; --system=false keeps it a
  # user's, and --disallow-exit keeps clients from ending it.
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--system=false)
  HOME=$dir/home XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse \
    pulseaudio -D -n --exit-idle-time=-1 --disallow-exit --disallow-module-loading=false \
    "${as_root[@]}" --log-target=file:"$dir/server.log" \
    --load="module-null-sink sink_name=morsemid_test" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket"
  local i
  for ((i = 0; i < 50; i++)); do
    if running; then
      # Other users (the tests may run the program as one) reach it too.
      chmod 755 "$dir" "$dir/pulse"
      return 0
    fi
    sleep 0.1
  done
  echo "sound_server.sh: the server did not start; see $dir/server.log" >&2
  return 1
}

stop() {
  local pid_file=$dir/pulse/pid
  if [ -f "$pid_file" ]; then
    local pid
    pid=$(cat "$pid_file")
    kill "$pid" 2>/dev/null || true
    local i
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  env) echo "PULSE_SERVER=unix:$socket" ;;
  *)
    echo "usage: $0 start|stop|env" >&2
    exit 2
    ;;
esac
