#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz over its seed corpus with a fixed seed
# and a fixed number of runs. Long fuzzing: pass -max_total_time=N etc.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-20000}
shopt -s nullglob
for target in build-fuzz/fuzz/*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=fuzz/corpus/$name
  work=build-fuzz/corpus/$name
  rm -rf "$work"; mkdir -p "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name ($runs runs)"
  "$target" -seed=1 -runs="$runs" -max_len=4096 "$@" "$work" >"build-fuzz/$name.log" 2>&1 || {
    tail -n 40 "build-fuzz/$name.log"; echo "fuzz: $name failed"; exit 1; }
done
