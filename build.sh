#!/usr/bin/env bash
# Builds, tests and starts Vumo Zore Vovazuve on Debian 12.
#   ./build.sh run    install what is missing, build Release with the data files, start the program
#   ./build.sh test   install what is missing, build with ASan+UBSan, run every test headless
#   ./build.sh bench  install what is missing, build Release benchmarks and run them
set -euo pipefail
cd "$(dirname "$0")"

# Every Debian package the project needs, in one place.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 libxcb1-dev
  libfreetype-dev zlib1g-dev libdeflate-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libmagick++-6.q16-dev libraw-dev libfontconfig-dev
  fonts-dejavu-core
  fonts-roboto-unhinted fonts-open-sans fonts-yanone-kaffeesatz fonts-lato fonts-karla
  fonts-quicksand fonts-dosis fonts-linuxlibertine fonts-vollkorn
  fonts-oldstandard fonts-texgyre fonts-kaushanscript fonts-cherrybomb fonts-comfortaa
  fonts-league-spartan fonts-averia-gwf fonts-jetbrains-mono fonts-font-awesome
  fonts-noto-core fonts-klee fonts-train
  fonts-liberation2 fonts-comic-neue fonts-urw-base35 fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev xvfb openbox xclip xdotool
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(jobs)"
}

run_fuzzers() { # each fuzz target for a bounded time on its seed corpus, as many at once as cores
  local dir=build/fuzz seconds=${VZ_FUZZ_SECONDS:-20} names=() name failed=0
  ls fuzz/*.cpp >/dev/null 2>&1 || return 0
  for src in fuzz/*.cpp; do names+=("$(basename "$src" .cpp)"); done
  # Only the fuzz targets are built, with line tables for their reports.
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DVZ_FUZZ=ON -DVZ_TESTS=OFF
  cmake --build "$dir" -j "$(jobs)" --target "${names[@]}"
  local running=0
  for name in "${names[@]}"; do
    local corpus="$dir/corpus/$name"
    mkdir -p "$corpus"
    [ -d "fuzz/seeds/$name" ] && cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
    rm -f "$dir/$name.rc"
    # A fixed seed makes the run repeatable: a slower machine runs a prefix of the same inputs.
    ( QT_QPA_PLATFORM=offscreen "$dir/$name" -seed="${VZ_FUZZ_SEED:-1}" -max_total_time="$seconds" \
        -rss_limit_mb=2048 "$corpus" >"$dir/$name.log" 2>&1 && echo 0 >"$dir/$name.rc" || echo $? >"$dir/$name.rc" ) &
    running=$((running + 1))
    if [ "$running" -ge "$(jobs)" ]; then wait -n || true; running=$((running - 1)); fi
  done
  wait
  for name in "${names[@]}"; do
    echo "== fuzz $name (${seconds}s): exit $(cat "$dir/$name.rc" 2>/dev/null || echo '?')"
    if [ "$(cat "$dir/$name.rc" 2>/dev/null)" != 0 ]; then cat "$dir/$name.log"; failed=1; else tail -n 2 "$dir/$name.log"; fi
  done
  return "$failed"
}

case "${1:-}" in
  run)
    install_missing
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF
    exec build/release/vumo-zore
    ;;
  test)
    install_missing
    # Line tables are enough for the sanitizers' reports and compile faster.
    configure_build build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVZ_SANITIZE=ON \
      -DVZ_PCH=ON -DVZ_TEST_SHARDS=ON
    # A hung test fails after ten minutes instead of holding the run.
    (cd build/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(jobs)")
    run_fuzzers
    ;;
  bench)
    install_missing
    configure_build build/bench -DCMAKE_BUILD_TYPE=Release -DVZ_TESTS=OFF -DVZ_BENCH=ON
    for b in build/bench/*_bench; do [ -x "$b" ] && "$b"; done
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
