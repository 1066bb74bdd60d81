#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need. Idempotent:
# packages already present are not touched, so a second run costs only the dpkg query.
# With --server also the Firebird 3 server (for scripts/server.sh and the server tests).
set -euo pipefail
PKGS=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-pdf-dev libqt6pdfwidgets6
  qt6-translations-l10n
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
  libxlsxwriter-dev libminizip-dev libquazip1-qt6-dev libsodium-dev libcups2-dev libxcb1-dev
  libgtest-dev libgmock-dev
  cups-daemon cups-client printer-driver-cups-pdf
  xvfb xauth xdotool x11-utils bc fonts-dejavu fonts-crosextra-carlito
  breeze-icon-theme libqt6svg6
)
[ "${1:-}" = "--server" ] && PKGS+=(firebird3.0-server)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
