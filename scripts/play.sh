#!/usr/bin/env bash
# Installs what is missing, builds the game and opens its window (--headless: no window).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" build
exec "$here/build/valdrenne" --data "$here/data" "$@"
