#!/usr/bin/env bash
# Runs a command with Wine ready: a private prefix under build/, a virtual display, and no process left afterwards.
#   with-wine.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if [ -z "${VELQ_DISPLAY_READY:-}" ]; then
    VELQ_DISPLAY_READY=1 exec xvfb-run --auto-servernum --server-args='-screen 0 1024x768x24' "$0" "$@"
fi

WINEPREFIX=$(realpath -m "$(dirname "$0")/../build/wine")
# Wine is kept quiet, except about why a program could not be started.
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all,err+virtual,err+module}
# Without the first two the first boot asks to download them; without the last a crash waits in a dialog.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d'
# Nothing is played aloud, and looking for a sound card that is not there is noisy.
WINEDLLOVERRIDES+=';winealsa.drv,winepulse.drv=d'

stop_wine() {
    wineserver --kill || true
    wineserver --wait
}
trap stop_wine EXIT

# Wine's background processes keep the streams they inherit open, so they are started here, away from the caller's.
mkdir -p "$WINEPREFIX"
{ wineserver --persistent && wine wineboot; } </dev/null >"$WINEPREFIX/boot.log" 2>&1 ||
    { cat "$WINEPREFIX/boot.log" >&2; exit 1; }

"$@"
