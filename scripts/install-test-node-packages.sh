#!/usr/bin/env bash
# Installs the node packages that the export checks parse with (css-tree,
# sass, ase-utils) into FOLDER/node_modules, exactly as the checked-in lock
# file pins them, never globally. Quick when they are in place already.
# Exits 77 when npm or the registry cannot be had, except on CI (CI=true),
# where that is a failure.
set -euo pipefail
folder=${1:?usage: install-test-node-packages.sh FOLDER}
source=$(cd "$(dirname "$0")/../tests/exports" && pwd)

unavailable() {
  echo "install-test-node-packages: $*" >&2
  [[ "${CI:-}" == true ]] && exit 1
  exit 77
}

command -v npm >/dev/null || unavailable "npm not installed"
mkdir -p "$folder"
if cmp -s "$source/package-lock.json" "$folder/package-lock.json" && [[ -d "$folder/node_modules" ]]; then
  exit 0
fi
cp "$source/package.json" "$source/package-lock.json" "$folder/"
# sass's optional file watcher is not needed to compile.
if ! (cd "$folder" && timeout 300 npm ci --omit=optional --no-audit --no-fund --fetch-retries=1 \
      --fetch-timeout=60000 >npm.log 2>&1); then
  tail -n 20 "$folder/npm.log" >&2
  rm -f "$folder/package-lock.json"  # try again next time
  unavailable "npm could not install the packages (is the registry reachable?)"
fi
