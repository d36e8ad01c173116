#!/usr/bin/env bash
# Builds the instrument, installs the plug-ins for this user (VST3 into ~/.vst3,
# LV2 into ~/.lv2) and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target Kavorex_VST3 Kavorex_LV2 Kavorex_Standalone

artefacts=build/Kavorex_artefacts/Release
install_bundle() {
  local from=$1 to_dir=$2
  mkdir -p "$to_dir"
  rm -rf "$to_dir/$(basename "$from")"
  cp -r "$from" "$to_dir/"
  echo "Installed $(basename "$from") into $to_dir"
}
install_bundle "$artefacts/VST3/Kavorex.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Kavorex.lv2" "$HOME/.lv2"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display available: the standalone program needs a desktop session (DISPLAY is not set)."
  echo "The plug-ins are installed; start $artefacts/Standalone/Kavorex from a desktop to play it."
  exit 0
fi

exec "$artefacts/Standalone/Kavorex"
