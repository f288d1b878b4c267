#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  libplist-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-wqy-microhei
  xvfb
  libxtst-dev   # the end-to-end test's real clicks and keys (the X test extension)
)
# The art generator (tools/artgen): cairo and pango to draw, espeak-ng for the
# voices, fluidsynth with a General MIDI sound font for the music, lame for MP3,
# and a second CJK font for the second font name.
PACKAGES+=(
  libcairo2-dev libpango1.0-dev
  espeak-ng fluidsynth fluid-soundfont-gm lame
  fonts-wqy-zenhei
)
# The fuzz targets (make fuzz, make test): clang with libFuzzer and the
# sanitizer runtimes of the matching compiler-rt.
PACKAGES+=(
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
