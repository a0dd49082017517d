#!/usr/bin/env bash
# Sets up, builds and runs every test: scripts/test.sh [release|asan] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
# The route planner's checks run under Python.
bash scripts/setup.sh python3
bash scripts/build.sh "$preset"
export SDL_AUDIODRIVER=dummy
ctest --preset "$preset" "$@"
