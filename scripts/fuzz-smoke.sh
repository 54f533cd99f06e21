#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds, all at once, on a copy of its seed corpus. A crash, leak or
# sanitizer report fails the run, and so does an input that takes more than
# 2 s or asks for more than 256 MiB at once: no reader needs either for a
# 64 KiB input (they take milliseconds), so slowness and memory blow-ups
# count even in short runs. The resident bound stays loose (1 GiB), as the
# sanitizer's quarantine grows over a run whatever the inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[[ "$seconds" -gt 0 ]] || { echo "fuzz-smoke: skipped"; exit 0; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=build/fuzz/runs
rm -rf "$work" && mkdir -p "$work"
pids=() names=()
for target in build/fuzz/fuzz/fuzz_*; do
  [[ -x "$target" && -f "$target" ]] || continue
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  mkdir -p "$work/$name/corpus"
  cp -r "$corpus"/. "$work/$name/corpus/" 2>/dev/null || true
  # The real files of the format's test fixtures are seeds too.
  format=${name#fuzz_}
  format=${format%%_*}
  [[ -d tests/fixtures/$format ]] && cp -r "tests/fixtures/$format"/. "$work/$name/corpus/"
  # So are the shared samples, where they are beside the checkout.
  [[ -d ../shared/samples/$format ]] && cp -r "../shared/samples/$format"/. "$work/$name/corpus/"
  chmod -R u+w "$work/$name/corpus"
  (cd "$work/$name" && exec "../../../../$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 \
      -malloc_limit_mb=256 -max_len=65536 corpus >log.txt 2>&1) &
  pids+=($!) names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz-smoke: ${names[$i]}: $(grep -Eo 'Done [0-9]+ runs' "$work/${names[$i]}/log.txt" || echo done)"
  else
    echo "fuzz-smoke: ${names[$i]} FAILED" >&2
    tail -n 60 "$work/${names[$i]}/log.txt" >&2
    status=1
  fi
done
exit $status
