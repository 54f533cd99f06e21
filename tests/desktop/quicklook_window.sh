#!/usr/bin/env bash
# Opens the preview window under Xvfb and looks at it: the swatch colours are
# on screen, the window class is the desktop entry's StartupWMClass, the
# picture keeps its aspect ratio when the window is resized, and Escape
# closes the window. Exit 77 (skipped) where Xvfb cannot run.
#   quicklook_window.sh QUICKLOOK EXAMPLE DESKTOP_ENTRY
set -euo pipefail
quicklook=$1 example=$2 entry=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb import xdotool xwininfo xprop python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid= viewer_pid=
cleanup() {
  [[ -n "$viewer_pid" ]] && kill "$viewer_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "SKIPPED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

# Colours of the example's swatches as shown over the window background.
coral=FF5733 amber=FCC923 wine=BE7C96

"$quicklook" "$example" 2>"$work/viewer.log" &
viewer_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^warm-sunset\.color-palette$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "FAILED: no window titled with the file name"; cat "$work/viewer.log"; exit 1; }

# The window is drawn a moment after it is mapped; retry the screenshot.
found=
for _ in $(seq 30); do
  import -window root -depth 8 "ppm:$work/shot.ppm"
  found=$(python3 "$here/ppm_colors.py" "$work/shot.ppm" $coral $amber $wine)
  if ! grep -q ' 0$' <<<"$found" && [[ $(awk '$2 < 10000' <<<"$found" | wc -l) -eq 0 ]]; then break; fi
  sleep 0.2
done
echo "$found"
if grep -q ' 0$' <<<"$found" || [[ $(awk '$2 < 10000' <<<"$found" | wc -l) -ne 0 ]]; then
  echo "FAILED: the swatch colours are not on screen"
  exit 1
fi
# Docks and window lists match the window to its entry by the class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
classes=$(xprop -id "$window" WM_CLASS)
echo "$classes"
[[ -n "$wm_class" && "$classes" == "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]] ||
  { echo "FAILED: the window class is not the desktop entry's StartupWMClass (${wm_class:-none})"; exit 1; }

# Narrowed to 320 x 480, the picture is drawn anew at 320 x 240, its own
# aspect ratio, in the middle: nothing is drawn above or below that band.
xdotool windowsize "$window" 320 480
band=
for _ in $(seq 50); do
  import -window "$window" -depth 8 "ppm:$work/window.ppm" 2>/dev/null || true
  read -r x0 y0 x1 y1 <<<"$(python3 "$here/window_pixels.py" extent "$work/window.ppm" 2>/dev/null || echo -1 -1 -1 -1)"
  if [[ $x0 -ge 0 && $x1 -lt 320 && $y0 -ge 120 && $y1 -lt 360 && $((y1 - y0)) -gt 150 ]]; then band=ok; break; fi
  sleep 0.2
done
echo "drawn at 320 x 480: ($x0, $y0)-($x1, $y1)"
[[ -n "$band" ]] || { echo "FAILED: the picture did not keep its aspect ratio in a narrowed window"; exit 1; }

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$viewer_pid" 2>/dev/null; then echo "FAILED: Escape did not close the window"; exit 1; fi
wait "$viewer_pid" || { echo "FAILED: the viewer exited with an error"; exit 1; }
viewer_pid=
echo "window test passed"
