#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Does nothing when all of them are present. Works as root, or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config ccache lld
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libsimdjson-dev libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev ca-certificates libcpp-httplib-dev
  libspdlog-dev libfmt-dev
  libcairo2-dev libpango1.0-dev libpng-dev libjpeg-dev fonts-dejavu-core fonts-wqy-microhei
  libsdl2-dev xvfb xauth
  libsqlite3-dev
  libmimalloc-dev
  faketime curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || "${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
