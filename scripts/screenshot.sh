#!/usr/bin/env bash
# Takes docs/screenshot.png, the picture the README and the AppStream data show: the main
# window of an install into a throw-away prefix, under Xvfb, with a home and XDG folders of
# its own, listing the fonts installed on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install build --prefix "$work/prefix" >/dev/null
mkdir -p "$work"/{home,config,data,cache,runtime}
chmod 700 "$work/runtime"

# Waits until a window of class OrvelFont whose name matches $1 is viewable ($2 = yes) or
# not (no), and prints its id.
cat >"$work/shoot.sh" <<'SHOOT'
set -euo pipefail
window_state() {
  local id
  id=$(xwininfo -root -tree | awk -v name="$1" \
    '$0 ~ "\\(\"orvelfont\" \"OrvelFont\"\\)" && $0 ~ name { print $1; exit }')
  if [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'; then echo "yes $id"; else echo "no $id"; fi
}
wait_for() {
  for _ in $(seq 300); do
    set -- "$1" "$2" $(window_state "$1")
    if [ "$3" = "$2" ]; then echo "${4:-}"; return 0; fi
    sleep 0.1
  done
  echo "screenshot: the window \"$1\" did not turn $2" >&2
  return 1
}
"$PREFIX/bin/orvelfont" &
pid=$!
main=$(wait_for '"OrvelFont":' yes)
wait_for '"Loading' no >/dev/null
sleep 1 # the last rows paint
import -window "$main" docs/screenshot.png
kill "$pid"
wait "$pid" || true
SHOOT

env -i PATH="$PATH" LANG=C.UTF-8 PREFIX="$work/prefix" \
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
  OV_UPDATE_URL=http://127.0.0.1:9/update/orvelfont.update \
  xvfb-run -a -s "-screen 0 1280x900x24" bash "$work/shoot.sh"
echo "docs/screenshot.png: $(identify -format '%wx%h' docs/screenshot.png)"
