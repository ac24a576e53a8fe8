#!/usr/bin/env bash
# Builds the binary readers' libFuzzer targets with clang (build-fuzz/) and runs
# each one for a while from its seeds. The normal build needs none of this.
#
#   scripts/fuzz.sh                 every target, 60 seconds each
#   scripts/fuzz.sh 300 nki fastlz  those targets, 300 seconds each
#
# Targets: msgpack nks fastlz nki chemins greffe gabarit. A crash leaves its input in
# build-fuzz/artifacts/; keep it as a named file in tests/readers/regressions/
# and add it to the table of tests/readers/regressions_test.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."

secondes=${1:-60}
shift || true
cibles=("$@")
[ ${#cibles[@]} -eq 0 ] && cibles=(msgpack nks fastlz nki chemins greffe gabarit)

bash scripts/install-deps.sh
manquants=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target $(printf 'tt_fuzz_%s ' "${cibles[@]}")

mkdir -p build-fuzz/artifacts
statut=0
for c in "${cibles[@]}"; do
  corpus=build-fuzz/corpus/$c
  mkdir -p "$corpus"
  options=(-max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="build-fuzz/artifacts/$c-")
  case $c in
    nks) options+=(-dict=tests/fuzz/nks.dict) ;;
    nki) options+=(-dict=tests/fuzz/nki.dict) ;;
    chemins|greffe|gabarit) options+=(-dict=tests/fuzz/programme.dict) ;;
  esac
  echo "== $c: ${secondes}s"
  debut=$(date +%s)
  if ./build-fuzz/tests/fuzz/tt_fuzz_$c "${options[@]}" "$corpus" "tests/fuzz/seeds/$c" 2> "build-fuzz/$c.log"; then
    echo "   no crash in $(( $(date +%s) - debut ))s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$c.log" | grep -o '[0-9]*$') runs"
  else
    statut=1
    echo "   FAILED after $(( $(date +%s) - debut ))s: see build-fuzz/$c.log and build-fuzz/artifacts/"
    tail -n 30 "build-fuzz/$c.log"
  fi
done
exit $statut
