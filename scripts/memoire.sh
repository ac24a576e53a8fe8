#!/usr/bin/env bash
# Resident memory of the application on a made-up library of real patch bundles,
# ten seconds after start, under Xvfb: cold (no library cache and no stored
# signature of the patch folder: the folder is scanned, as on a first start) and
# warm (the cache and the signature the cold start left). Each is measured several
# times, a new process each time, and the median printed, with the machine's load
# before and after.
#
#   scripts/memoire.sh [build folder, build] [patches, 50000] [seconds, 10] [cores, all] [runs, 3]
#
# cores holds the application to the first that many processors (taskset), as on
# a smaller machine. The library is laid out once in /tmp/tesmora-memoire-<patches>
# by tt_bibliotheque_fictive and kept for later runs.
set -euo pipefail

build=${1:-build}
patches=${2:-50000}
secondes=${3:-10}
coeurs=${4:-}
essais=${5:-3}
maison=/tmp/tesmora-memoire-$patches
app=$build/bin/TesmoraTemplate
donnees="$maison/Music/TesmoraTemplate"
reglages="$maison/.config/TesmoraTemplate/defaults.json"

for outil in xvfb-run xauth python3 taskset; do
  command -v "$outil" >/dev/null || { echo "$outil is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

if [ ! -d "$maison/Music/Audio Music Apps/Patches/Instrument" ]; then
  "$build/benchmarks/tt_bibliotheque_fictive" "$maison" "$patches"
fi

lanceur=()
if [ -n "$coeurs" ]; then
  lanceur=(taskset -c "0-$((coeurs - 1))")
fi

charge() { cut -d' ' -f1-3 /proc/loadavg; }

# As on a first start: neither the library caches nor the signature of the patch
# folder stored at the previous check (without it the check reloads once more).
refroidir() {
  rm -f "$donnees/bibliotheque.tsv" "$donnees/patches-apple.tsv"
  if [ -f "$reglages" ]; then
    python3 - "$reglages" <<'EOF'
import json, sys
chemin = sys.argv[1]
with open(chemin, encoding="utf-8") as f:
    reglages = json.load(f)
reglages.pop("signaturePatchesLogic", None)
with open(chemin + ".tmp", "w", encoding="utf-8") as f:
    json.dump(reglages, f, ensure_ascii=False, indent=4)
import os
os.replace(chemin + ".tmp", chemin)
EOF
  fi
}

# One start: prints "resident peak" in MiB, ten seconds after start.
mesurer() {
  HOME=$maison "${lanceur[@]}" xvfb-run -a -s "-screen 0 1600x1000x24" "$app" >/dev/null 2>&1 &
  local parent=$!
  local pid=""
  for _ in $(seq 100); do
    pid=$(pgrep -P "$parent" -x TesmoraTemplate | head -1 || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    echo "the application did not start" >&2
    exit 1
  fi
  sleep "$secondes"
  local rss hwm
  rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
  hwm=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
  kill "$pid"
  wait "$parent" || true
  echo "$rss $hwm"
}

mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

serie() {
  local quand=$1
  local residents=() pics=()
  for _ in $(seq "$essais"); do
    [ "$quand" = froid ] && refroidir
    local avant apres mesure
    avant=$(charge)
    mesure=$(mesurer)
    apres=$(charge)
    residents+=("${mesure% *}")
    pics+=("${mesure#* }")
    echo "  $quand: ${mesure% *} MiB resident (peak ${mesure#* } MiB); load before $avant, after $apres"
  done
  echo "$quand, median of $essais: $(printf '%s\n' "${residents[@]}" | mediane) MiB resident after ${secondes} s" \
    "(peak $(printf '%s\n' "${pics[@]}" | mediane) MiB), $patches patches, ${coeurs:-$(nproc)} cores"
}

serie froid
serie chaud
