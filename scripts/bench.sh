#!/usr/bin/env bash
# Builds and runs every benchmark and prints one line per figure:
#   name | ours V unit | reference V unit (what) | ratio R (higher is better)
# Benchmarks name their figures "Name/ours" and "Name/ref:what" (the
# reference measured in the same run); a figure without a reference prints
# "reference: none".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -j "$(nproc)" >/dev/null
# The content tool's files, timed against its budget below; the game's
# start-up figure starts the game with them.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
build/bin/mkcontent "$out/content" >"$out/mkcontent.log" 2>&1
end=$(date +%s.%N)
export VARNO2006_PFAD="$out/content"

# The race frame is measured in a shown window as a player sees it: on the
# display when there is one, else on a virtual one.
run() {
  if [ "$(basename "$1")" = race_frame_bench ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
     command -v xvfb-run >/dev/null 2>&1; then
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

shopt -s nullglob
for bench in build/benchmarks/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  run "$bench" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null | awk -F, '
    # Columns: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,...
    # A figure that is neither a speed nor a time gives its value in the
    # counter "value" and its unit in the label (a unit "... per run", a
    # time in seconds or memory in MB: lower is better).
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == "\"value\"" || $i == "value") vcol = i; next }
    {
      name = $1; gsub(/"/, "", name)
      split(name, part, "/")
      base = part[1]; side = part[2]
      label = $8; gsub(/"/, "", label)
      if (vcol && $vcol != "" && label != "") { value = $vcol; unit = label; if (label ~ /per run$/ || label ~ /^(s|MB) /) lower[base] = 1 }
      else if ($6 != "") { value = $6 / 1e6; unit = "MB/s" }
      else if ($7 != "") { value = $7 / 1e6; unit = "M items/s" }
      # A figure of manual time (a budget, or a part of the iteration timed
      # by the benchmark) has it in the real-time column; its processor
      # time is that of the whole loop.
      else if (name ~ /\/manual_time$/) { value = $3; unit = $5 " per run"; lower[base] = 1 }
      else { value = $4; unit = $5 " per run"; lower[base] = 1 }
      if (side == "ours") { ours[base] = value; ounit[base] = unit; order[++n] = base }
      else if (side ~ /^ref:/) { ref[base] = value; runit[base] = unit; rname[base] = substr(side, 5) }
      else { ours[name] = value; ounit[name] = unit; order[++n] = name }
    }
    END {
      for (i = 1; i <= n; i++) {
        b = order[i]
        if (b in ref) {
          ratio = lower[b] ? ref[b] / ours[b] : ours[b] / ref[b]
          printf "%s | ours %.3f %s | reference %.3f %s (%s) | ratio %.2f (higher is better)\n",
                 b, ours[b], ounit[b], ref[b], runit[b], rname[b], ratio
        } else {
          printf "%s | ours %.3f %s | reference: none\n", b, ours[b], ounit[b]
        }
      }
    }'
done

# The content tool against its budget: 30 s and 100 MB of output.
mb=$(du -sb "$out/content" | awk '{printf "%.1f", $1 / 1e6}')
awk -v s0="$start" -v s1="$end" -v mb="$mb" 'BEGIN {
  s = s1 - s0
  printf "mkcontent time | ours %.2f s | reference 30.00 s (budget) | ratio %.2f (higher is better)\n", s, 30 / s
  printf "mkcontent output | ours %.1f MB | reference 100.0 MB (budget) | ratio %.2f (higher is better)\n", mb, 100 / mb
}'
# The commentary row against its own budget of 5 s.
awk '$2 == "commentary" && $4 == "s" {
  printf "mkcontent commentary | ours %.2f s | reference 5.00 s (budget) | ratio %.2f (higher is better)\n", $3, 5 / $3
  exit
}' "$out/mkcontent.log"
