#!/usr/bin/env bash
# Sets up, builds and plays. Without a display the game runs its headless demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release tower
exec build/release/tower "$@"
