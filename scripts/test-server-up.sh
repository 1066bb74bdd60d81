# Sourced by scripts/test.sh and scripts/test-sanitized.sh (not run on its own):
#   test_server_up DIR
# A Firebird server of the tests' own on the loopback address for the server tests (test_server),
# kept in DIR (scripts/test-server.sh). Exports its variables; when this call started it, the
# calling script stops it again when it ends. Where no server can run, the server tests skip.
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
    trap 'bash "$TEST_SERVER_SCRIPT" stop "$TEST_SERVER_STOP_DIR"; echo "server tests: the test server was stopped"' EXIT
  fi
}
