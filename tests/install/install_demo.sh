#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the headless demo from there. The installed
# game must read the installed content: with the scene removed from it, it must fail to start.
# Usage: tests/install/install_demo.sh BUILD_DIR
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/tower share/tower/content/Scenes/Main.json share/applications/tower.desktop \
         share/icons/hicolor/64x64/apps/tower.png share/icons/hicolor/128x128/apps/tower.png \
         share/icons/hicolor/256x256/apps/tower.png; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Each icon is a PNG of its own size.
for size in 64 128 256; do
    dims=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/tower.png" | tr -s ' ')
    want=$(printf '0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))
    [ "$(echo $dims)" = "$want" ] || { echo "icon ${size}: header says $dims"; exit 1; }
done

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
"$prefix/bin/tower" demo --out "$work/shots" --data-dir "$work/data" >/dev/null
shots=$(find "$work/shots" -name '*.png' | wc -l)
[ "$shots" -ge 10 ] || { echo "the installed demo wrote $shots screenshots"; exit 1; }

mv "$prefix/share/tower/content/Scenes/Main.json" "$work/Main.json"
if "$prefix/bin/tower" demo --out "$work/shots2" --data-dir "$work/data2" >/dev/null 2>&1; then
    echo "the installed game started without its installed scene: it reads another content folder"
    exit 1
fi
echo "installed game ran its demo ($shots screenshots) from $prefix"
