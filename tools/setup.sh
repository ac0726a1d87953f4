#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need (as root, or through sudo), then
# configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make pkg-config nasm libncurses-dev libgtest-dev libunicorn-dev dosbox tmux
          binutils clang libclang-rt-14-dev zlib1g-dev console-setup-linux
          qemu-system-x86 mtools dosfstools fdisk e2fsprogs mount util-linux
          groff-base man-db bash-completion nlohmann-json3-dev
          zip unzip dpkg-dev file)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build
cmake --build build -j"$(nproc)"
