#!/usr/bin/env bash
# `make run` builds the program and the data it reads, and none of the test programs, the
# sanitizer copy of the core or the benchmarks: whatever its build step asks ninja for must not
# lead to them. Usage: RunBuildsOnlyTheProgram.sh <source folder> <build folder>
set -euo pipefail
source=$1
build=$2

step=$(make -s -C "$source" -n run BUILD="$build" | grep -- '--build' | head -n 1)
[ -n "$step" ] || { echo "make run has no build step"; exit 1; }
targets=$(sed -n 's/.*--target \([^ ]*\).*/\1/p' <<<"$step")
targets=${targets:-all}

inputs=$(ninja -C "$build" -t inputs "$targets")
unwanted=$(grep -E '/tests/|/bench/|/fuzz/' <<<"$inputs" | grep -E '\.cpp$' || true)
if [ -n "$unwanted" ]; then
    echo "make run ($step) builds sources beyond the program:"
    head -n 10 <<<"$unwanted"
    exit 1
fi
for needed in app/main.cpp app/BuildLibrary.cpp data/Settings/SymbolRules.xml data/Assemblies/Generics.xml; do
    grep -q "/$needed\$" <<<"$inputs" || { echo "make run does not build $needed"; exit 1; }
done
