# Sourced by scripts/test.sh and scripts/test-sanitized.sh (not run on its own):
#   cups_queue_up
# The CUPS print queue of the tests (scripts/cups-pdf-queue.sh): exports its variables; a cupsd
# that the queue script had to start is stopped again when the calling script ends.
#   test_server_up DIR
# A Firebird server of the tests' own on the loopback address for the server tests (test_server),
# kept in DIR (scripts/test-server.sh). Exports its variables; when this call started it, the
# calling script stops it again when it ends. Where no server can run, the server tests skip.
#   at_exit CMD
# Runs CMD when the calling script ends, after the commands registered before it (one EXIT trap
# for all of them: a second trap would replace the first).
AT_EXIT=()
at_exit() {
  AT_EXIT+=("$1")
  trap 'for c in "${AT_EXIT[@]}"; do eval "$c"; done' EXIT
}
test_server_up() {
  local dir=$1 out="" started=0
  if bash scripts/test-server.sh status "$dir"; then
    out=$(bash scripts/test-server.sh env "$dir")
  elif out=$(bash scripts/test-server.sh start "$dir"); then
    started=1
  else
    out=""
  fi
  if [ -z "$out" ]; then
    echo "server tests: no Firebird server can run here, they are skipped"
    return 0
  fi
  eval "$out"
  echo "server tests: Firebird server on $ZELTO_TEST_SERVER"
  if [ $started = 1 ]; then
    TEST_SERVER_STOP_DIR=$(cd "$dir" && pwd)
    TEST_SERVER_SCRIPT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/test-server.sh
    at_exit 'bash "$TEST_SERVER_SCRIPT" stop "$TEST_SERVER_STOP_DIR"; echo "server tests: the test server was stopped"'
  fi
}

cups_queue_up() {
  eval "$(bash scripts/cups-pdf-queue.sh || true)"
  if [ -n "${ZELTO_CUPS_STARTED_PID:-}" ]; then
    CUPS_QUEUE_SCRIPT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/cups-pdf-queue.sh
    at_exit 'bash "$CUPS_QUEUE_SCRIPT" stop "$ZELTO_CUPS_STARTED_PID"; echo "print queue: the cupsd this run started was stopped"'
  fi
}
