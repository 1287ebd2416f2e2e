#!/usr/bin/env bash
# Installs what is missing, builds and starts OrvelFont.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
# The main window is not built yet: show what the font model reads from the
# system's font folders instead.
mapfile -t folders < <(find /usr/share/fonts /usr/local/share/fonts "${XDG_DATA_HOME:-$HOME/.local/share}/fonts" -type d 2>/dev/null | sort)
exec build/bin/orvelfont list "${folders[@]}"
