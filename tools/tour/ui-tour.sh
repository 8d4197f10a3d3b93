#!/usr/bin/env bash
# A walk through the program as a new user takes it, on a virtual X server with a window manager:
# start on a replay, look at every page, open the menus' windows, and leave a picture of each step
# in build/tour/. Needs xvfb, openbox, xdotool and imagemagick (apt-get install -y xvfb openbox
# xdotool imagemagick) and a built program (./run.sh or ./test.sh). The program runs from a copy
# of its folder, with its own settings, registry and desktop folders, so nothing of the user's
# changes.
#
#   tools/tour/ui-tour.sh [REPLAY]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
replay="$(realpath -m -- "${1:-$root/data/samples/sample.w3g}")"
out="$root/build/tour"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out" "$work/run"
chmod 700 "$work/run"
cp -r "$root/build/bin" "$work/program"
rm -f "$work/program/quorvel.log"

display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
sleep 1
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
sleep 1
export QUORVEL_PROGRAM_DIR="$work/program" QUORVEL_REGISTRY="$work/registry.ini"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
"$work/program/quorvel" "$replay" >"$out/quorvel.out" 2>&1 &
for _ in $(seq 50); do
  xdotool search --name "Harrier" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1

shot() { sleep "${2:-0.7}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }

shot 01-general
# The pages, by their tabs.
pages=(02-players:100 03-chat:157 04-actions:222 05-strip:331 06-graph:447 07-minimap:544
       08-mass-rename:674)
for page in "${pages[@]}"; do
  click "${page#*:}" 51
  shot "${page%%:*}"
done
click 33 51

# Favourites (F2) and the search panel (Ctrl+F), from the file list.
click 60 184
xdotool key F2
shot 09-favourites
xdotool key F2
xdotool key ctrl+f
shot 10-search
xdotool key Escape
sleep 0.5

# The options dialog from "Настройки" → "Общие", then closed with Esc.
click 216 28
click 250 50
shot 11-options
xdotool key Escape
sleep 0.5

# The replay into the collection (the file list's menu: "Добавить в коллекцию"), then the
# collection window from "Инструменты" → "Коллекция реплеев".
xdotool mousemove 60 184 click 3
sleep 0.5
xdotool key Down Down Return
sleep 0.5
click 117 28
click 170 50
shot 12-collection 1
