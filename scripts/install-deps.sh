#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is present it only runs dpkg-query and exits.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libgl-dev libbullet-dev librecast-dev libimgui-dev
  nlohmann-json3-dev libsimdjson-dev libsqlite3-dev libspdlog-dev libfmt-dev libglm-dev libcli11-dev
  libcurl4-openssl-dev libstb-dev libtinygltf-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri fonts-dejavu-core
  sox espeak-ng  # scripts/make-sounds.sh makes the sounds with them (the game itself does not need them)
  godot3-server  # the guard benchmark runs the Godot 3.2 peer beside our engine
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
