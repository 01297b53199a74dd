#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" build
echo "The window backend is not built yet: starting the headless game (Ctrl+C to stop)."
exec "$here/build/valdrenne" --headless --trace --data "$here/data" "$@"
