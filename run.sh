#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, into build/) and
# starts VorlexII, with the data file given as argument when there is one:
#   ./run.sh [FILE]
set -euo pipefail

# The program starts in the project folder: relative names are taken from here.
args=()
for a in "$@"; do
  case "$a" in
    /*|"") args+=("$a") ;;
    *) args+=("$PWD/$a") ;;
  esac
done
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target VorlexII Ledgrin vorlex_samples

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "VorlexII is built (build/mainwindow/app/VorlexII), but there is no display to show its window on." >&2
  echo "To run it on a virtual display (Xvfb):" >&2
  echo "  xvfb-run -a -s \"-screen 0 1600x1000x24\" ./run.sh [FILE]" >&2
  exit 1
fi

exec build/mainwindow/app/VorlexII "${args[@]}"
