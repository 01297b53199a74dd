#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang build tree (build-fuzz) and runs each once over its
# seed corpus and regression inputs. With a target name, fuzzes that target for SECONDS
# (default 300) instead, in a scratch corpus under build-fuzz seeded from fuzz/corpus.
# Usage: fuzz.sh [store|json|scene|driver|asset|deployment|settings|replay [SECONDS [libFuzzer options]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)
"$here/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVALDRENNE_FUZZ=ON -DVALDRENNE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_targets

if [ $# -eq 0 ]; then
  ctest --test-dir "$dir" -L fuzz --output-on-failure -j "$jobs"
  exit
fi

target=$1
seconds=${2:-300}
if [ ! -d "$here/fuzz/corpus/$target" ]; then
  echo "fuzz.sh: no fuzz target \"$target\" (store, json, scene, driver, asset, deployment, settings, replay)" >&2
  exit 2
fi
scratch="$dir/corpus-$target"
mkdir -p "$scratch"
cp -n "$here/fuzz/corpus/$target/"* "$scratch/"
# New inputs go to the scratch corpus; a crash is written as build-fuzz/crash-*: copy it to
# fuzz/regressions/<target>/ once fixed.
exec "$dir/fuzz/${target}_fuzz" -max_len=8192 -max_total_time="$seconds" -timeout=10 \
  -artifact_prefix="$dir/" "${@:3}" "$scratch" "$here/fuzz/corpus/$target"
