#!/usr/bin/env bash
# Builds build/ with the benchmarks and runs every program the targets under bench/
# make, one after the other. Each prints its table and then its figures against the
# reference measured in the same run. Arguments go to every program, e.g.
#   scripts/bench.sh --benchmark_filter=system --benchmark_repetitions=3
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
# A window a bench shows may start the update check; it asks nobody but this machine.
export OV_UPDATE_URL="${OV_UPDATE_URL:-http://127.0.0.1:9/update/orvelfont.update}"

# CMake's file API tells which executables the bench targets make and where they land,
# so a new bench folder needs no change here.
mkdir -p "$BUILD_DIR/.cmake/api/v1/query"
touch "$BUILD_DIR/.cmake/api/v1/query/codemodel-v2"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_BUILD_BENCH=ON >/dev/null

lister="$(mktemp)"
trap 'rm -f "$lister"' EXIT
cat >"$lister" <<'CMAKE'
# Prints "BENCH <target> <program path>" for each executable defined under bench/.
set(reply "${BUILD}/.cmake/api/v1/reply")
file(GLOB indexes "${reply}/index-*.json")
list(SORT indexes)
list(POP_BACK indexes index)
file(READ "${index}" json)
string(JSON model GET "${json}" reply codemodel-v2 jsonFile)
file(READ "${reply}/${model}" json)
string(JSON targets GET "${json}" configurations 0 targets)
string(JSON count LENGTH "${targets}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${targets}" ${i} jsonFile)
  file(READ "${reply}/${file}" target)
  string(JSON type GET "${target}" type)
  string(JSON source GET "${target}" paths source)
  if(type STREQUAL "EXECUTABLE" AND source MATCHES "^bench(/|$)")
    string(JSON name GET "${target}" name)
    string(JSON path GET "${target}" artifacts 0 path)
    message("BENCH ${name} ${path}")
  endif()
endforeach()
CMAKE
mapfile -t benches < <(cmake -DBUILD="$BUILD_DIR" -P "$lister" 2>&1 | sed -n 's/^BENCH //p' | sort)
if ((${#benches[@]} == 0)); then
  echo "No benchmark programs (is Google Benchmark installed? libbenchmark-dev)" >&2
  exit 1
fi

targets=()
for b in "${benches[@]}"; do targets+=("${b%% *}"); done
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${targets[@]}"

# The same locale for every run: collation and the display-name choice depend on it.
export LANG=en_US.UTF-8
unset LC_ALL LC_MESSAGES
# One program failing does not keep the others from running; the status tells.
failed=()
for b in "${benches[@]}"; do
  program="${b#* }"
  case "$program" in /*) ;; *) program="$BUILD_DIR/$program" ;; esac
  echo "== ${b%% *}"
  "$program" "$@" || failed+=("${b%% *}")
done
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
