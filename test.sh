#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal
# build, the sanitizer build, and a short run of each fuzz target.
# VANTEL_FUZZ_SECONDS sets the length of each fuzz run (0 skips them).
set -euo pipefail
cd "$(dirname "$0")"
# The tests that install into the system run here (label system).
export VANTEL_SYSTEM_TESTS=1

./scripts/install-deps.sh
./scripts/check-format.sh

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

./scripts/fuzz-smoke.sh "${VANTEL_FUZZ_SECONDS:-30}"
