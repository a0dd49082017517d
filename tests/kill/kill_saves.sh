#!/usr/bin/env bash
# Kill test of saving (see kill_saves.py beside this file). The long form: every step boundary of
# the commits of the first floors, plus SIGKILLs at random moments.
# Usage: tests/kill/kill_saves.sh [FLOORS] [RANDOM_KILLS] [TOWER]
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 tests/kill/kill_saves.py --all --floors "${1:-5}" --random "${2:-100}" --tower "${3:-build/release/tower}"
