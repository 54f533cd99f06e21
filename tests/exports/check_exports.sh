#!/usr/bin/env bash
# Writes every export of every sample palette (and of a palette of awkward
# names) with WRITER, then reads each back with real parsers of its target.
# Exits 77 where node, python3 or the node packages cannot be had, except
# on CI (CI=true), where that is a failure.
set -euo pipefail
writer=${1:?usage: check_exports.sh WRITER SAMPLES WORK}
samples=${2:?}
work=${3:?}
here=$(cd "$(dirname "$0")" && pwd)

unavailable() {
  echo "check_exports: $*" >&2
  [[ "${CI:-}" == true ]] && exit 1
  exit 77
}

command -v node >/dev/null || unavailable "node not installed"
command -v python3 >/dev/null || unavailable "python3 not installed"
status=0
"$here/../../scripts/install-test-node-packages.sh" "$work/node" || status=$?
((status == 0)) || exit $status

rm -rf "$work/out"
"$writer" "$samples" "$work/out" >"$work/write_exports.log"
tail -n 1 "$work/write_exports.log"
status=0
node "$here/check_exports.js" "$work/node/node_modules" "$work/out/manifest.json" || status=1
python3 "$here/check_exports.py" "$work/out/manifest.json" || status=1
exit $status
