# What scripts/abi-baseline.sh and scripts/abi-check.sh share: the libraries
# whose ABI is guarded, the build they are read from, and how an ABI
# description is written. Sourced, from the repository's root.

# target:path of the shared library in the build tree
abi_libraries=(tarnlink:libtarnlink.so tarnlink_virtual:virtual_device/libtarnlink_virtual.so
               tarnlink_net:net/libtarnlink_net.so)

# The build the check reads the libraries from: build/default when it is
# configured with debug information (the default preset is), otherwise the
# baseline's build. TARNLINK_ABI_BUILD_DIR names another.
abi_check_build_dir() {
  if [ -n "${TARNLINK_ABI_BUILD_DIR:-}" ]; then
    echo "$TARNLINK_ABI_BUILD_DIR"
  elif grep -qE '^CMAKE_BUILD_TYPE:[A-Z]+=(Debug|RelWithDebInfo)$' build/default/CMakeCache.txt 2>/dev/null; then
    echo build/default
  else
    abi_baseline_build_dir
  fi
}

# The build the baseline is written from: the three libraries alone, every
# object compiled in that directory. An object ccache made in another tree
# carries that tree's paths, which changes how abidw groups the types it
# writes (not which types, nor what they are): the stored descriptions would
# change with every tree the cache has seen.
abi_baseline_build_dir() {
  echo "${TARNLINK_ABI_BUILD_DIR:-build/abi}"
}

# abi_build <dir>: configures <dir> when needed and builds the three libraries.
abi_build() {
  local dir=$1 targets=()
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNLINK_BUILD_TESTS=OFF -DTARNLINK_BUILD_PYTHON=OFF \
      >/dev/null
  fi
  for entry in "${abi_libraries[@]}"; do
    targets+=("${entry%%:*}")
  done
  cmake --build "$dir" --target "${targets[@]}" >/dev/null
}

# abi_describe <library> <output>: the ABI of <library> as far as the public
# headers show it, without anything that depends on where the tree was built.
abi_describe() {
  abidw --headers-dir include/tarnlink --drop-private-types --suppressions abi/standard-library.suppr \
    --no-corpus-path --no-comp-dir-path --no-show-locs --type-id-style hash --out-file "$2" "$1"
  # A translation unit's path, relative to the tree's root however the
  # compiler was called.
  sed -i -E -e "s#(<abi-instr [^>]*path=')$PWD/#\\1#" -e "s#(<abi-instr [^>]*path=')(\\.\\./)+#\\1#" "$2"
}

# abi_soname <description>: the SONAME recorded in an ABI description.
abi_soname() {
  sed -n -E "1s/.*soname='([^']*)'.*/\\1/p" "$1"
}
