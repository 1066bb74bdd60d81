#!/usr/bin/env bash
# Sets up the CUPS queue "ZeltoPDF" on the cups-pdf printer and prints the variables that tell
# the tests about it (queue name, folder the PDF files land in). Prints nothing where it cannot:
# not root, no cupsd, no cups-pdf.
set -uo pipefail
QUEUE=ZeltoPDF
[ "$(id -u)" -eq 0 ] || { echo "echo 'print queue: not root, the CUPS print test is skipped' >&2"; exit 0; }
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || {
  echo "echo 'print queue: no cupsd, the CUPS print test is skipped' >&2"; exit 0; }
PPD=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
[ -n "$PPD" ] || { echo "echo 'print queue: no cups-pdf printer, the CUPS print test is skipped' >&2"; exit 0; }
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  cupsd >/dev/null 2>&1 || true
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
fi
lpstat -r 2>/dev/null | grep -q "is running" || { echo "echo 'print queue: cupsd does not start, the CUPS print test is skipped' >&2"; exit 0; }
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
  echo "echo 'print queue: lpadmin failed, the CUPS print test is skipped' >&2"; exit 0; }
rm -f "$OWNPPD"
cupsenable "$QUEUE" >/dev/null 2>&1; cupsaccept "$QUEUE" >/dev/null 2>&1
# Where cups-pdf writes a job of this user: its "Out" setting with ${HOME} filled in.
OUT=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -1)
OUT=${OUT:-'${HOME}/PDF'}
OUT=${OUT//\$\{HOME\}/$HOME}
echo "export ZELTO_CUPS_PDF_QUEUE=$QUEUE ZELTO_CUPS_PDF_OUT='$OUT'"
