#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when any is missing.
# As root it installs them itself; otherwise it prints the one apt-get line to run.
# Extra packages a step needs (the fuzzing compiler) may be given as arguments.
set -euo pipefail

PACKAGES=(build-essential cmake ninja-build pkg-config git ca-certificates
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
          libfontconfig-dev fonts-wqy-microhei nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev ccache "$@")

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
    echo "setup: missing packages; run this once, then try again:" >&2
    echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
