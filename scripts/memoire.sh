#!/usr/bin/env bash
# Resident memory of the application on a made-up library of real patch bundles,
# ten seconds after start, under Xvfb: once cold (no library cache: the patch
# folder is scanned) and once warm (the cache the first start wrote).
#
#   scripts/memoire.sh [build folder, build] [patches, 50000] [seconds, 10]
#
# The library is laid out once in /tmp/tesmora-memoire-<patches> by
# tt_bibliotheque_fictive and kept for later runs.
set -euo pipefail

build=${1:-build}
patches=${2:-50000}
secondes=${3:-10}
maison=/tmp/tesmora-memoire-$patches
app=$build/bin/TesmoraTemplate

if [ ! -d "$maison/Music/Audio Music Apps/Patches/Instrument" ]; then
  "$build/benchmarks/tt_bibliotheque_fictive" "$maison" "$patches"
fi

mesurer() {
  local quand=$1
  HOME=$maison xvfb-run -a -s "-screen 0 1600x1000x24" "$app" >/dev/null 2>&1 &
  local lanceur=$!
  local pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -P "$lanceur" -f bin/TesmoraTemplate || true)
    [ -z "$pid" ] && pid=$(pgrep -f "^$app" | head -1 || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  sleep "$secondes"
  local rss hwm
  rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
  hwm=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"
  wait "$lanceur" || true
  echo "$quand: ${rss} MiB resident after ${secondes} s (peak ${hwm} MiB), $patches patches"
}

# Cold: neither the library caches nor the known signature of the patch folder.
rm -f "$maison/Music/TesmoraTemplate/bibliotheque.tsv" "$maison/Music/TesmoraTemplate/patches-apple.tsv"
mesurer froid
mesurer chaud
