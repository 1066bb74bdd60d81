#!/usr/bin/env bash
# Sets up the CUPS queue "ZeltoPDF" on the cups-pdf printer and prints the variables that tell
# the tests about it (queue name, folder the PDF files land in). Prints nothing where it cannot:
# not root, no cupsd, no cups-pdf. When it had to start cupsd itself, it names the scheduler's
# process id too (ZELTO_CUPS_STARTED_PID), and the caller stops it again when it is done:
#   bash scripts/cups-pdf-queue.sh stop "$ZELTO_CUPS_STARTED_PID"
set -uo pipefail
QUEUE=ZeltoPDF
if [ "${1:-}" = stop ]; then
  PID=${2:-}
  # Only the scheduler this script started: an id that names another program by now is left alone.
  [ -n "$PID" ] && [ "$(cat /proc/"$PID"/comm 2>/dev/null)" = cupsd ] || exit 0
  kill "$PID" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || exit 0; sleep 0.1; done
  kill -KILL "$PID" 2>/dev/null
  exit 0
fi
STARTED=""
# The test that prints through CUPS is skipped, and why; a scheduler started here goes again.
skip() {
  [ -z "$STARTED" ] || bash "$0" stop "$STARTED"
  echo "echo 'print queue: $1, the CUPS print test is skipped' >&2"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "not root"
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || skip "no cupsd"
PPD=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
[ -n "$PPD" ] || skip "no cups-pdf printer"
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  # In the foreground of a background job, so that its process id is known for the stop; its
  # output goes nowhere, or the caller's command substitution would wait for it to end.
  cupsd -f </dev/null >/dev/null 2>&1 &
  STARTED=$!
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
lpstat -r 2>/dev/null | grep -q "is running" || skip "cupsd does not start"
# The PDF printer's description with two paper bins, so that the bin travels as a job option too.
OWNPPD=$(mktemp --suffix=.ppd)
{ cat "$PPD"; cat <<'PPD'
*OpenUI *InputSlot/Papierfach: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Fach 1: ""
*InputSlot Lower/Fach 2: ""
*CloseUI: *InputSlot
PPD
} > "$OWNPPD"
lpstat -p "$QUEUE" >/dev/null 2>&1 || lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$OWNPPD" >/dev/null 2>&1 || {
  rm -f "$OWNPPD"; skip "lpadmin failed"; }
rm -f "$OWNPPD"
cupsenable "$QUEUE" >/dev/null 2>&1; cupsaccept "$QUEUE" >/dev/null 2>&1
# Where cups-pdf writes a job of this user: its "Out" setting with ${HOME} filled in.
OUT=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
OUT=${OUT:-'${HOME}/PDF'}
OUT=${OUT//\$\{HOME\}/$HOME}
echo "export ZELTO_CUPS_PDF_QUEUE=$QUEUE ZELTO_CUPS_PDF_OUT='$OUT'"
[ -z "$STARTED" ] || echo "export ZELTO_CUPS_STARTED_PID=$STARTED"
