#!/usr/bin/env bash
# The main job: installs what is missing, builds, and previews the bundled
# example palette: in a window where there is a display, otherwise as a PNG
# file whose path it prints. Any other palette document can be given instead.
set -euo pipefail
cd "$(dirname "$0")"
example=${1:-data/examples/warm-sunset.color-palette}

./scripts/install-deps.sh build
cmake --preset default >/dev/null
# Everything that is installed, so that the README's next steps (cmake
# --install, cpack) find it all; the tests are left to ./test.sh.
cmake --build --preset default --target vantel_installable

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/default/bin/vantel-quicklook "$example"
fi
mkdir -p build/preview
build/default/bin/vantel-quicklook --output "build/preview/$(basename "${example%.*}").png" "$example" >/dev/null
echo "no display: wrote the preview to $(pwd)/build/preview/$(basename "${example%.*}").png"
