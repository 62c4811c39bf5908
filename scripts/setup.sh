#!/usr/bin/env bash
# Installs what the build, the editor and the tests need on Debian 12, then
# configures and builds the project. Safe to run again: apt-get skips what is
# already there and the build is incremental. It says what it does, since the
# first run takes minutes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${QUILLORA_PRESET:-dev}
# The build preset, when it is not the configure preset of the same name.
build_preset=${QUILLORA_BUILD_PRESET:-$preset}

say() { printf 'setup: %s\n' "$*"; }

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libqt6svg6 qt6-image-formats-plugins breeze-icon-theme
  libre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-urw-base35 fonts-wine
  qt6-translations-l10n
  libhunspell-dev hunspell-en-us hunspell-de-de hunspell-ru
)
# The tests that open a hostile browser preview in a real browser and that
# measure the preview against one need it; the test command asks for it, the
# editor does not need it.
if [ "${QUILLORA_WITH_BROWSER:-0}" = 1 ]; then
  packages+=(chromium)
fi
# The desktop's validators, for the test of what cmake --install lays out.
if [ "${QUILLORA_WITH_VALIDATORS:-0}" = 1 ]; then
  packages+=(desktop-file-utils appstream)
fi
# The Debian package: dpkg-shlibdeps (dpkg-dev, which reads the executables
# with file) finds its library dependencies, lintian checks it.
if [ "${QUILLORA_WITH_PACKAGING:-0}" = 1 ]; then
  packages+=(dpkg-dev file lintian desktop-file-utils appstream)
fi
# The fuzz targets need clang and its fuzzer and sanitizer runtimes; only the
# fuzz smoke run asks for them.
if [ "${QUILLORA_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-dev)
fi

say "checking the Debian packages the build needs"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
  say "installing ${#missing[@]} packages (a few minutes the first time): ${missing[*]}"
  say "reading the package lists"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cd "$here"
say "configuring the build (preset $preset)"
cmake --preset "$preset" >/dev/null
# Ninja counts the steps as it goes ([n/m]); the first build takes minutes.
say "building (preset $build_preset)"
cmake --build --preset "$build_preset"
say "built"
