# The build folders of every script and stage, how each is configured, and the check that fails a
# stage when something it needs is missing. Sourced; any folder can be moved by setting its
# variable in the environment first.
#   KF_BUILD_NATIVE  native build with the sanitizers, the native tests (stage 10)
#   KF_BUILD_WIN64   x86_64 Windows build and its test programs (stages 30, 40, 45)
#   KF_BUILD_WIN32   i686 Windows build, the DLLs that ship, and its test programs (30, 40, 47)
#   KF_BUILD_FUZZ    libFuzzer targets (stage 50)
#   KF_BUILD_TOOL    optimised build of the keyforge tool (scripts/run.sh)
#   KF_BUILD_BENCH   optimised build of the benchmarks (scripts/bench*.sh)

KF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export KF_ROOT
source "$KF_ROOT/scripts/lib/cache.sh"
# The deadline of every Windows program a stage runs under Wine (scripts/win/wine-env.sh); the
# test runner's own limits are shorter.
export KF_WINE_SECONDS=${KF_WINE_SECONDS:-900}
export KF_BUILD_NATIVE=${KF_BUILD_NATIVE:-$KF_ROOT/build/native}
export KF_BUILD_WIN64=${KF_BUILD_WIN64:-$KF_ROOT/build/win-x86_64}
export KF_BUILD_WIN32=${KF_BUILD_WIN32:-$KF_ROOT/build/win-i686}
export KF_BUILD_FUZZ=${KF_BUILD_FUZZ:-$KF_ROOT/build/fuzz}
export KF_BUILD_TOOL=${KF_BUILD_TOOL:-$KF_ROOT/build/tool}
export KF_BUILD_BENCH=${KF_BUILD_BENCH:-$KF_ROOT/build/bench}

# kf_configure TREE: configures one of the build folders above with its own options.
kf_configure() {
  local tree=$1 options compilers=()
  case $tree in
    "$KF_BUILD_NATIVE") options=(-DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON) ;;
    "$KF_BUILD_WIN64") options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$KF_ROOT/cmake/mingw-x86_64.cmake" "-DKF_CACHE=$KF_CACHE") ;;
    "$KF_BUILD_WIN32") options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$KF_ROOT/cmake/mingw-i686.cmake" "-DKF_CACHE=$KF_CACHE") ;;
    "$KF_BUILD_TOOL") options=(-DCMAKE_BUILD_TYPE=Release -DKF_TESTS=OFF) ;;
    "$KF_BUILD_BENCH") options=(-DCMAKE_BUILD_TYPE=Release -DKF_BENCH=ON -DKF_TESTS=OFF) ;;
    "$KF_BUILD_FUZZ")
      options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKF_FUZZ=ON -DKF_TESTS=OFF)
      compilers=(CC=clang CXX=clang++) ;;
    *) echo "kf_configure: $tree is none of the build folders"; return 1 ;;
  esac
  env "${compilers[@]}" cmake -S "$KF_ROOT" -B "$tree" -G Ninja "${options[@]}" >/dev/null
}

# kf_build TREE [TARGET...]: configures TREE and builds the targets (everything without any).
# Stages build what they run, so that each one also runs alone; after a full build it is quick.
kf_build() {
  local tree=$1
  shift
  kf_configure "$tree" || return 1
  if (($#)); then
    cmake --build "$tree" -j 2 --target "$@"
  else
    cmake --build "$tree" -j 2
  fi
}

# kf_require PATH HOW: fails the stage when PATH, which the stage needs, does not exist; HOW says
# what makes it.
kf_require() {
  [[ -e $1 ]] && return 0
  echo "missing $1 (made by $2)" >&2
  return 1
}
