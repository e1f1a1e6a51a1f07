#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only those missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libgtk-3-dev libxtst-dev libcairo2-dev libpango1.0-dev libpugixml-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  xvfb xauth fonts-dejavu-core fonts-liberation2 poppler-utils wx3.2-i18n
  desktop-file-utils libxml2-utils shared-mime-info strace libreoffice-calc-nogui
  locales valgrind libjemalloc-dev openbox x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests check that numbers keep their '.' under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  echo "Generating the it_IT.UTF-8 locale"
  $sudo localedef -c -i it_IT -f UTF-8 it_IT.UTF-8 || echo "Could not generate it_IT.UTF-8" >&2
fi
