#!/usr/bin/env bash
# How the preview window draws under Xvfb. At GDK_SCALE=2 it has twice the
# pixels of scale 1 with the same layout, and its swatch edges are sharp: no
# blend of colours where a picture stretched from fewer pixels would have
# one. It takes the desktop's colour scheme from a test portal on a private
# session bus, or GTK's preference where the portal has none, follows a
# change of the scheme while it is open, and shows its background around the
# picture when narrowed; --output stays light meanwhile. Exit 77 (skipped)
# where it cannot run.
#   quicklook_window_rendering.sh QUICKLOOK
set -euo pipefail
quicklook=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wait_until.sh"
for tool in Xvfb import convert xdotool dbus-daemon gdbus; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
  { echo "SKIPPED: python3-gi is not installed (scripts/install-deps.sh installs it)"; exit 77; }

work=$(mktemp -d)
xvfb_pid= bus_pid= portal_pid= viewer_pid=
cleanup() {
  for pid in "$viewer_pid" "$portal_pid" "$bus_pid" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until test -s "$work/display" || { echo "SKIPPED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY GTK_THEME

# A session bus of the test's own, which starts no services on demand.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus-address" 2>"$work/bus.log" &
bus_pid=$!
wait_until test -s "$work/bus-address" || { echo "FAILED: no session bus: $(cat "$work/bus.log")"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export GTK_A11Y=none

# GTK's own preference: none, or dark through its settings file.
mkdir -p "$work/config-none" "$work/config-dark/gtk-4.0"
printf '[Settings]\ngtk-application-prefer-dark-theme=true\n' >"$work/config-dark/gtk-4.0/settings.ini"

# Four opaque swatches without labels: every edge lies on a whole point.
cat >"$work/edges.color-palette" <<'DOC'
{"version": 1, "name": "Edges", "createdDate": "2025-03-14T09:26:53Z", "modifiedDate": "2025-03-14T09:26:53Z",
 "colors": [{"hex": "#FF5733", "opacity": 1, "colorSpace": "srgb"}, {"hex": "#2E86AB", "opacity": 1, "colorSpace": "srgb"},
            {"hex": "#3BB273", "opacity": 1, "colorSpace": "srgb"}, {"hex": "#7B2D8E", "opacity": 1, "colorSpace": "srgb"}]}
DOC
swatches="FF5733 2E86AB 3BB273 7B2D8E"

start_portal() {  # VERSION SCHEME
  /usr/bin/python3 "$here/settings_portal.py" --version "$1" "$2" 2>"$work/portal.log" &
  portal_pid=$!
  gdbus wait --session --timeout 10 org.freedesktop.portal.Desktop ||
    { echo "FAILED: the test portal did not start: $(cat "$work/portal.log")"; exit 1; }
}
stop_portal() {
  [[ -n "$portal_pid" ]] || return 0
  kill "$portal_pid"; wait "$portal_pid" 2>/dev/null || true; portal_pid=
}
set_scheme() {
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.impl.portal.test.SetColorScheme "$1" >/dev/null
}

window=
mapped() {
  window=$(xdotool search --onlyvisible --name '^edges\.color-palette$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]]
}
open_window() {  # ENVIRONMENT... (NAME=value)
  env "$@" "$quicklook" "$work/edges.color-palette" 2>"$work/viewer.log" &
  viewer_pid=$!
  window=
  wait_until mapped || { echo "FAILED: no window: $(cat "$work/viewer.log")"; exit 1; }
}
close_window() {
  kill "$viewer_pid" 2>/dev/null || { echo "FAILED: the viewer ended early: $(cat "$work/viewer.log")"; exit 1; }
  wait "$viewer_pid" 2>/dev/null || true; viewer_pid=
}

# "WIDTH HEIGHT BACKGROUND DARKEST LIGHTEST" of the window, once it is drawn in
# the expected appearance (light: #ECECEC behind dark text; dark: #323232
# behind light text), or as it is after five seconds.
look=
shoot() {  # light|dark
  wait_until looks "$1"
}
looks() {  # light|dark
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || true
  look=$(/usr/bin/python3 "$here/window_pixels.py" look "$work/shot.ppm" 2>/dev/null || true)
  read -r _ _ background darkest lightest <<<"${look:-0 0 none -1 -1}"
  case $1 in
    light) [[ $background == ECECEC && $darkest -ge 0 && $darkest -lt 90 ]] ;;
    dark) [[ $background == 323232 && $lightest -gt 190 ]] ;;
  esac
}

status=0
fail() { echo "FAILED: $*"; status=1; }

# Scale: twice the pixels, the same layout, no blend across the edges.
declare -A size boxes
for scale in 1 2; do
  open_window GDK_SCALE=$scale XDG_CONFIG_HOME="$work/config-none"
  shoot light || fail "scale $scale: not drawn: $look"
  read -r width height _ <<<"$look"
  size[$scale]="$width $height"
  boxes[$scale]=$(/usr/bin/python3 "$here/ppm_colors.py" "$work/shot.ppm" $swatches)
  # Across the four swatches in the middle, and down through the last one.
  row=$(/usr/bin/python3 "$here/window_pixels.py" stray "$work/shot.ppm" row $((240 * scale)) ECECEC $swatches)
  column=$(/usr/bin/python3 "$here/window_pixels.py" stray "$work/shot.ppm" column $((551 * scale)) ECECEC $swatches)
  [[ $row == 0 && $column == 0 ]] || fail "scale $scale: blended pixels at the swatch edges: row $row; column $column"
  cp "$work/shot.ppm" "$work/scale$scale.ppm"
  close_window
done
echo "window: ${size[1]} pixels at scale 1, ${size[2]} at scale 2"
[[ ${size[1]} == "640 480" && ${size[2]} == "1280 960" ]] || fail "the window is not 640 x 480 points at both scales"
# Each swatch covers the same points: pixel x at scale 1 becomes 2x and 2x + 1.
while read -r colour count x0 y0 x1 y1; do
  read -r _ count2 u0 v0 u1 v1 <<<"$(grep "^$colour " <<<"${boxes[2]}")"
  if [[ $count -eq 0 || $count2 -ne $((4 * count)) ||
        $u0 -ne $((2 * x0)) || $v0 -ne $((2 * y0)) || $u1 -ne $((2 * x1 + 1)) || $v1 -ne $((2 * y1 + 1)) ]]; then
    fail "swatch $colour: $count pixels ($x0, $y0)-($x1, $y1) at scale 1, $count2 ($u0, $v0)-($u1, $v1) at scale 2"
  fi
done <<<"${boxes[1]}"
(( status == 0 )) && echo "scale 2: twice the pixels, the same layout, sharp edges"

# Appearance: the portal's scheme where it states one, else GTK's preference.
#   portal version (none: no portal), its colour-scheme, GTK's preference, expected
cases=(
  "2 1 none dark"    # the portal prefers dark
  "2 2 ini light"    # the portal's light wins over GTK's dark
  "1 1 none dark"    # a first portal, which has Read but not ReadOne
  "2 0 ini dark"     # the portal has no preference: GTK's
  "none - ini dark"  # no portal: GTK's setting
  "none - theme dark"
  "none - none light"
)
for c in "${cases[@]}"; do
  read -r version scheme gtk expected <<<"$c"
  [[ $version == none ]] || start_portal "$version" "$scheme"
  environment=(XDG_CONFIG_HOME="$work/config-none")
  [[ $gtk == ini ]] && environment=(XDG_CONFIG_HOME="$work/config-dark")
  [[ $gtk == theme ]] && environment+=(GTK_THEME=Adwaita:dark)
  open_window "${environment[@]}"
  if shoot "$expected"; then echo "portal $version scheme $scheme, GTK $gtk: $expected"
  else fail "portal $version scheme $scheme, GTK $gtk: not $expected: $look"; fi
  close_window
  stop_portal
done

# Changes while the window is open: the portal says so, the window follows.
start_portal 2 1
# A picture written to a file stays light whatever the desktop prefers.
GTK_THEME=Adwaita:dark XDG_CONFIG_HOME="$work/config-dark" \
  "$quicklook" --output "$work/output.png" "$work/edges.color-palette" >/dev/null
convert "$work/output.png" -depth 8 "ppm:$work/output.ppm"
look=$(/usr/bin/python3 "$here/window_pixels.py" look "$work/output.ppm")
read -r _ _ background darkest _ <<<"$look"
if [[ $background == ECECEC && $darkest -lt 90 ]]; then echo "--output while the desktop prefers dark: light"
else fail "--output while the desktop prefers dark: not light: $look"; fi
open_window XDG_CONFIG_HOME="$work/config-none"
shoot dark || fail "before the change: not dark: $look"
for step in "2 light" "1 dark" "0 light"; do
  read -r scheme expected <<<"$step"
  set_scheme "$scheme"
  if shoot "$expected"; then echo "changed to scheme $scheme while open: $expected"
  else fail "changed to scheme $scheme while open: not $expected: $look"; fi
done
# Narrower than the picture, the window shows the picture's background above and below it.
set_scheme 1
xdotool windowsize "$window" 400 480
narrowed() {
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || true
  read -r width _ background _ <<<"$(/usr/bin/python3 "$here/window_pixels.py" look "$work/shot.ppm" 2>/dev/null ||
                                     echo 0 0 none)"
  [[ $width == 400 && $background == 323232 ]]
}
wait_until narrowed || true
if [[ $width == 400 && $background == 323232 ]]; then echo "narrowed while dark: the dark background around the picture"
else fail "narrowed while dark: $width pixels wide, #$background above the picture"; fi
close_window
stop_portal

(( status == 0 )) && echo "window rendering test passed"
exit $status
