#!/usr/bin/env bash
# Builds and runs the fuzz targets: every tests/fuzz/<name>_fuzz.cpp, with clang's libFuzzer, ASan and UBSan,
# independent of the Qt build. Usage: run_fuzz.sh [name...] (default: all targets).
#
# A target <name>_fuzz.cpp defines LLVMFuzzerTestOneInput; its list file <name>_fuzz.list says, a line each,
# paths from the repository root:
#   source PATH   a source file linked into the target
#   include DIR   an include directory
#   seeds PATH    a program (built with the sources) that writes the seed corpus into the directory it is given
#   corpus DIR    a directory whose files join the seed corpus
# Environment: FUZZ_SECONDS (run time per target, default 60), FUZZ_BUILD_DIR (default build-fuzz/),
# CXX (default clang++). A crash, a leak, undefined behaviour or an input slower than 10 s fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
cxx="${CXX:-clang++}"
[[ "$cxx" == *clang* ]] || cxx=clang++
mkdir -p "$build"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" _fuzz.cpp)"); done
fi

status=0
for name in "${targets[@]}"; do
  target="$root/tests/fuzz/${name}_fuzz.cpp"
  list="$root/tests/fuzz/${name}_fuzz.list"
  [ -f "$target" ] || { echo "run_fuzz: no target $target" >&2; exit 2; }
  sources=() includes=(-I"$root/platform/include" -I"$root/tests/fuzz") seeds="" corpora=()
  if [ -f "$list" ]; then
    while read -r kind path _; do
      case "$kind" in
        ''|'#'*) ;;
        source) sources+=("$root/$path") ;;
        include) includes+=(-I"$root/$path") ;;
        seeds) seeds="$root/$path" ;;
        corpus) corpora+=("$root/$path") ;;
        *) echo "run_fuzz: $list: unknown line: $kind" >&2; exit 2 ;;
      esac
    done < "$list"
  fi
  flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  out="$build/$name"
  mkdir -p "$out/corpus" "$out/artifacts"
  "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined "${includes[@]}" "$target" ${sources[@]+"${sources[@]}"} \
    -o "$out/${name}_fuzz"
  if [ -n "$seeds" ]; then
    "$cxx" "${flags[@]}" -fsanitize=address,undefined "${includes[@]}" "$seeds" ${sources[@]+"${sources[@]}"} \
      -o "$out/${name}_seeds"
    "$out/${name}_seeds" "$out/corpus"
  fi
  for dir in ${corpora[@]+"${corpora[@]}"}; do cp "$dir"/* "$out/corpus/"; done
  echo "run_fuzz: $name for ${seconds}s on $(find "$out/corpus" -type f | wc -l) inputs"
  if ! "$out/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" > "$out/log.txt" 2>&1; then
    tail -n 60 "$out/log.txt" >&2
    echo "run_fuzz: $name FAILED; the input is in $out/artifacts/" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$out/log.txt" || true
  fi
done
exit $status
