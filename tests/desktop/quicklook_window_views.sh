#!/usr/bin/env bash
# The preview window as a user works it, under Xvfb: widened to 1300 x 950
# the picture is drawn anew at that size (text at its own size, sharp swatch
# edges, no stretched bitmap); Tab shows a grid of all 500 colours of a
# palette, the last one reached by keyboard and scrolling; a click, the
# arrow keys and Ctrl+C put a hex text on the clipboard; q, Space, Ctrl+W
# and Ctrl+Q close; a file that is not a palette opens a window that holds
# the reason; and a session bus that never answers does not keep the window
# from opening. Exit 77 (skipped) where it cannot run.
#   quicklook_window_views.sh QUICKLOOK
set -euo pipefail
quicklook=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb import xdotool xclip python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid= viewer_pid= bus_pid=
cleanup() {
  for pid in "$viewer_pid" "$bus_pid" "$xvfb_pid"; do [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "SKIPPED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY GTK_THEME
export GTK_A11Y=none XDG_CONFIG_HOME="$work/config"

# Four opaque swatches without names: every edge lies on a whole point.
cat >"$work/edges.color-palette" <<'DOC'
{"version": 1, "name": "Edges", "createdDate": "2025-03-14T09:26:53Z", "modifiedDate": "2025-03-14T09:26:53Z",
 "colors": [{"hex": "#FF5733", "opacity": 1, "colorSpace": "srgb"}, {"hex": "#2E86AB", "opacity": 1, "colorSpace": "srgb"},
            {"hex": "#3BB273", "opacity": 1, "colorSpace": "srgb"}, {"hex": "#7B2D8E", "opacity": 1, "colorSpace": "srgb"}]}
DOC
window_title=
# 500 colours: the first, second and last unlike any other (all others have blue 200).
{
  echo "GIMP Palette"; echo "Name: Five hundred"; echo "#"
  echo "232  17  45 First"; echo " 17 232  74 Second"
  for i in $(seq 3 499); do echo "$((20 + i % 100)) $((20 + (i * 7) % 100)) 200 Colour $i"; done
  echo "240 160   0 Last"
} >"$work/five-hundred.gpl"
printf 'not a palette\n' >"$work/notes.gpl"

status=0
fail() { echo "FAILED: $*"; status=1; }

window=
open_window() {  # FILE [TITLE]
  local title=${2:-$(basename "$1")}
  window_title=$title
  "$quicklook" "$1" 2>"$work/viewer.log" &
  viewer_pid=$!
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --name "^${title//./\\.}\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$window" ]] || { echo "FAILED: no window titled $title: $(cat "$work/viewer.log")"; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
# Waits for the viewer to end after KEY; its exit status in `code`.
code=
closed_by() {  # KEY
  # The window may be gone before the key's release is sent: xdotool complains.
  xdotool key --window "$window" "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$viewer_pid" 2>/dev/null; then kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true; viewer_pid=; return 1; fi
  code=0
  wait "$viewer_pid" || code=$?
  viewer_pid=
}
shot() { import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || true; }
# Waits until the screenshot has COLOUR on it; prints its "COUNT X0 Y0 X1 Y1".
wait_for_colour() {  # COLOUR
  local found
  for _ in $(seq 50); do
    shot
    found=$(python3 "$here/ppm_colors.py" "$work/shot.ppm" "$1" 2>/dev/null || true)
    read -r _ count rest <<<"$found"
    [[ ${count:-0} -gt 200 ]] && { echo "$count $rest"; return 0; }
    sleep 0.2
  done
  return 1
}
clipboard_is() {  # TEXT
  local text=
  for _ in $(seq 50); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $text == "$1" ]] && return 0
    sleep 0.1
  done
  echo "clipboard: ${text:-empty}"
  return 1
}

# The picture at 640 x 480, then at 1300 x 950: the title's ink keeps its
# height (drawn, not scaled) and the picture fills the height.
open_window "$work/edges.color-palette"
wait_for_colour FF5733 >/dev/null || fail "the picture is not drawn"
small=$(python3 "$here/window_pixels.py" ink "$work/shot.ppm")
xdotool windowsize "$window" 1300 950
drawn=
for _ in $(seq 50); do
  shot
  read -r width height _ <<<"$(python3 "$here/window_pixels.py" look "$work/shot.ppm" 2>/dev/null || echo 0 0)"
  read -r x0 y0 x1 y1 <<<"$(python3 "$here/window_pixels.py" extent "$work/shot.ppm" 2>/dev/null || echo -1 -1 -1 -1)"
  [[ $width == 1300 && $height == 950 && $y1 -gt 900 ]] && { drawn=yes; break; }
  sleep 0.2
done
large=$(python3 "$here/window_pixels.py" ink "$work/shot.ppm")
echo "1300 x 950: drawn ($x0, $y0)-($x1, $y1); title ink $small pixels high at 640 x 480, $large at 1300 x 950"
[[ -n $drawn ]] || fail "the picture does not fill a 1300 x 950 window"
(( large >= small - 1 && large <= small + 1 )) || fail "the title was scaled, not drawn at its size"
closed_by q || fail "q did not close the window"

# Tab: every colour. A click copies the cell under it; Right moves to the
# next one, End to the last, scrolled into view; Ctrl+C copies the selected.
open_window "$work/five-hundred.gpl"
wait_for_colour E8112D >/dev/null || fail "the picture of 500 colours is not drawn"
xdotool key --window "$window" Tab
wait_for_colour 11E84A >/dev/null || fail "Tab shows no grid of colours"
[[ $(python3 "$here/ppm_colors.py" "$work/shot.ppm" F0A000) == "F0A000 0" ]] || fail "the last colour shows before scrolling"
# The keyboard starts on the first cell: the first arrow key moves from it.
xdotool key --window "$window" Right ctrl+c
clipboard_is "#11E84A" && echo "Right, Ctrl+C copied #11E84A" || fail "Right and Ctrl+C did not copy the second colour"
read -r _ x0 y0 x1 y1 <<<"$(wait_for_colour E8112D || echo 0 0 0 0 0)"
xdotool mousemove --window "$window" $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) click 1
clipboard_is "#E8112D" && echo "a click copied #E8112D" || fail "a click did not copy the first colour"
[[ $(xclip -o 2>/dev/null) == "#E8112D" ]] || fail "a click did not make the first colour the primary selection"
xdotool key --window "$window" End
wait_for_colour F0A000 >/dev/null && echo "End scrolled to the 500th colour" || fail "End did not show the last colour"
xdotool key --window "$window" ctrl+c
clipboard_is "#F0A000" && echo "Ctrl+C copied #F0A000" || fail "Ctrl+C did not copy the last colour"
closed_by Escape || fail "Escape did not close the grid"

for key in space ctrl+w ctrl+q; do
  open_window "$work/edges.color-palette"
  closed_by "$key" && echo "$key closed the window" || fail "$key did not close the window"
  [[ $code == 0 ]] || fail "the viewer closed by $key exited with $code"
done

# A long file name: its start and its end around an ellipsis, 64 characters.
long=$(printf 'p%.0s' $(seq 70)).color-palette
cp "$work/edges.color-palette" "$work/$long"
open_window "$work/$long" "$(printf 'p%.0s' $(seq 39))…$(printf 'p%.0s' $(seq 10)).color-palette"
echo "a name of ${#long} characters is titled ${#window_title} characters"
closed_by q || fail "q did not close the window of a long name"

# A file that cannot be shown: a window titled with its name holds the
# reason standard error gives, which Ctrl+C copies; the viewer then fails.
open_window "$work/notes.gpl"
reason=$(sed -n 's/^vantel-quicklook: //p' "$work/viewer.log")
xdotool key --window "$window" ctrl+c
if [[ -n $reason ]] && clipboard_is "$reason"; then echo "the window says: $reason"
else fail "the window of a file that is not a palette does not hold the reason (${reason:-none on stderr})"; fi
closed_by q || code=open
[[ $code == 1 ]] || fail "the viewer of a file that is not a palette exited with $code"

# A session bus that takes connections and never answers: GTK alone would
# wait on it for half a minute; the window opens without it.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True:
    held.append(s.accept()[0])' "$work/stalled-bus" &
bus_pid=$!
for _ in $(seq 50); do [[ -S "$work/stalled-bus" ]] && break; sleep 0.1; done
start=$(date +%s%N)
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/stalled-bus" open_window "$work/edges.color-palette"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "with a stalled session bus the window opened after $elapsed ms"
(( elapsed < 10000 )) || fail "a stalled session bus held the window back"
closed_by q || fail "q did not close the window"

(( status == 0 )) && echo "window views test passed"
exit $status
