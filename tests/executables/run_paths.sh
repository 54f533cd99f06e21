#!/usr/bin/env bash
# No program or library of the build, built or installed, has a run path
# entry that is empty or relative (the loader reads both as the working
# folder); entries from $ORIGIN are fine.
set -euo pipefail
build_dir=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
DESTDIR= cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
status=0 checked=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" 2>/dev/null | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  path=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [[ -n $path ]] || continue
  IFS=: read -r -a entries <<< "$path:"
  [[ $path == *: || $path == :* || $path == *::* ]] && entries+=("")
  for entry in "${entries[@]}"; do
    if [[ -z $entry || ( $entry != /* && $entry != '$ORIGIN'* && $entry != '${ORIGIN}'* ) ]]; then
      echo "FAILED: ${file#"$build_dir/"} has the run path '$path', whose entry '$entry' is the working folder"
      status=1
      break
    fi
  done
done < <(find "$build_dir" "$work/prefix" -type f \( -perm -u+x -o -name '*.so' \) -not -path '*/CMakeFiles/*' -print0)
((checked > 0)) || { echo "FAILED: no binary found"; exit 1; }
echo "$checked binaries checked"
exit $status
