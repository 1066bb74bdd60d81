#!/usr/bin/env bash
# Starts the real ZeltoMain under an X display, opens the address book through its navigation
# item, ends the program as a user does and starts it again, N times; every start that does not
# reach its main window, and every end that is not clean, is kept with its output (and core file).
#
#   scripts/start-end-cycles.sh [-n CYCLES] [-b ZeltoMain] [-e close|beenden|term|mix]
#                               [-w exit|window] [-o OUTDIR] [-D DISPLAY] [-k]
#
#   -e  how the program is ended: the window's close (as the window manager's button), the menu
#       "Datei → Beenden", SIGTERM, or each in turn (mix, the default)
#   -w  when the next start follows: once the process is gone (exit, the default) or as soon as
#       the main window has gone (window: a user starting again at once)
#   -k  keep the working folder (database, state files) of an earlier run of the same OUTDIR
#
# The database is a new demo database in OUTDIR/run. A display is started (Xvfb): on the number
# given when none answers there, on a free one when none is given (-D, else DISPLAY); as Xvfb is started by default, it resets itself whenever its last client
# has gone (each end of the program), the moment in which a start once met a refused display. A sanitized binary writes its reports into OUTDIR/cycle-N.asan.*.
# Summary in OUTDIR/summary.txt; exit code 1 when any cycle failed.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
N=200
BIN="$ROOT/build/bin/ZeltoMain"
END=mix
NEXT=exit
OUT=/tmp/zelto-cycles
DISP=${DISPLAY:-}
KEEP=0
while getopts "n:b:e:w:o:D:k" o; do
  case $o in
    n) N=$OPTARG ;; b) BIN=$(readlink -f "$OPTARG") ;; e) END=$OPTARG ;; w) NEXT=$OPTARG ;;
    o) OUT=$OPTARG ;; D) DISP=$OPTARG ;; k) KEEP=1 ;; *) exit 2 ;;
  esac
done
for t in Xvfb xdotool xwininfo python3 bc isql-fb; do
  command -v $t >/dev/null || { echo "$t is missing (scripts/setup.sh installs it)." >&2; exit 77; }
done
mkdir -p "$OUT"
OUT=$(readlink -f "$OUT")
RUN=$OUT/run
TOOLS=$(dirname "$BIN")

answers() { DISPLAY=$1 xdotool getdisplaygeometry >/dev/null 2>&1; }
if [ -z "$DISP" ] || ! answers "$DISP"; then
  if [ -n "$DISP" ]; then
    Xvfb "$DISP" -screen 0 1600x1000x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
  else
    # A free display: Xvfb writes its number to the pipe.
    exec 5< <(exec Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp 2>"$OUT/xvfb.log")
    read -r -t 20 -u 5 n && DISP=:$n
  fi
  XVFB=$!
  trap 'kill $XVFB 2>/dev/null' EXIT
  for _ in $(seq 100); do answers "$DISP" && break; sleep 0.1; done
  answers "$DISP" || { echo "No display could be started (see $OUT/xvfb.log)." >&2; exit 2; }
fi
export DISPLAY=$DISP

if [ $KEEP = 0 ] || [ ! -f "$RUN/zelto.fdb" ]; then
  rm -rf "$RUN"
  mkdir -p "$RUN/User" "$RUN/shared"
  # The database tools of the normal build: a sanitized binary's folder may hold none.
  NEWDB=$TOOLS/zelto-newdb; [ -x "$NEWDB" ] || NEWDB=$ROOT/build/bin/zelto-newdb
  DEMO=$TOOLS/zelto-demo; [ -x "$DEMO" ] || DEMO=$ROOT/build/bin/zelto-demo
  ASAN_OPTIONS=detect_leaks=0 "$NEWDB" "$RUN/zelto.fdb" --system-login --scripts "$ROOT/db" >"$OUT/newdb.log" 2>&1 &&
    isql-fb -q -b -i "$ROOT/db/demo/Beispielfirma.sql" "$RUN/zelto.fdb" >>"$OUT/newdb.log" 2>&1 &&
    gfix -write async "$RUN/zelto.fdb" >>"$OUT/newdb.log" 2>&1 &&
    ASAN_OPTIONS=detect_leaks=0 "$DEMO" "$RUN/zelto.fdb" --shared "$RUN/shared" >>"$OUT/newdb.log" 2>&1 &&
    gfix -write sync "$RUN/zelto.fdb" >>"$OUT/newdb.log" 2>&1 ||
    { echo "The demo database could not be made (see $OUT/newdb.log)." >&2; exit 2; }
  printf '%s\n%s\n' "$RUN/zelto.fdb" "$RUN/shared" >"$RUN/User/PfadDB.CFG"
fi

ulimit -c unlimited
# A folder of temporary files of its own: the guard against a second copy listens there, so that
# a copy another session of the same account runs meanwhile is not taken for the one before.
mkdir -p "$OUT/tmp"
export TMPDIR=$OUT/tmp
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:disable_coredump=0:log_path=$OUT/asan"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$OUT/ubsan"
SUMMARY=$OUT/summary.txt
: >"$SUMMARY"
fails=0
now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }

mainWindow() { xdotool search --all --onlyvisible --pid "$1" --name "^Zelto Professional" 2>/dev/null | head -1; }

for ((i = 1; i <= N; ++i)); do
  log=$OUT/cycle-$i.log
  how=$END
  if [ "$END" = mix ]; then how=(close beenden term); how=${how[$((i % 3))]}; fi
  t0=$(now)
  (cd "$RUN" && exec "$BIN") >"$log" 2>&1 &
  pid=$!
  win=
  # The main window: up to a minute (a sanitized build starts slowly).
  for _ in $(seq 600); do
    win=$(mainWindow $pid)
    [ -n "$win" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  tstart=$(elapsed "$t0")
  if [ -n "${prev:-}" ]; then
    for _ in $(seq 300); do kill -0 $prev 2>/dev/null || break; sleep 0.1; done
    kill -0 $prev 2>/dev/null && kill -ABRT $prev
    wait $prev; prc=$?
    if [ $prc != 0 ]; then
      ((++fails)); echo "cycle $previ FAILED at its end: rc=$prc (log $prevlog)" | tee -a "$SUMMARY" >&2
    else
      rm -f "$prevlog"
    fi
    prev=
  fi
  res=
  if [ -z "$win" ]; then
    if kill -0 $pid 2>/dev/null; then
      res="no main window after 60 s"
      kill -KILL $pid 2>/dev/null
    fi
    wait $pid; rc=$?
    res="${res:-ended before the main window} rc=$rc"
  else
    # The navigation item "Adresskartei" (first group, second item).
    opened=
    for ((k = 0; k < 200; ++k)); do
      case "$(xdotool getwindowname "$win" 2>/dev/null)" in *Lieferantenadressen*) opened=1; break ;; esac
      # Clicked again every half second while nothing opened (a click before the window took
      # input is lost).
      [ $((k % 5)) = 0 ] && xdotool mousemove 100 131 click 1
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    [ -z "$opened" ] && res="address book did not open; "
    res="${res}address book $(elapsed "$t0")s, "
    t1=$(now)
    case $how in
      close) python3 "$ROOT/scripts/wm-close.py" "$win" ;;
      beenden) xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --window "$win" alt+d; sleep 0.3; xdotool key b ;;
      term) kill -TERM $pid ;;
    esac
    if [ "$NEXT" = window ]; then
      for _ in $(seq 300); do
        xwininfo -id "$win" 2>/dev/null | grep -q "IsViewable" || break
        sleep 0.02
      done
      twin=$(elapsed "$t1")
      # The next start follows at once; this one's end is collected after that start.
      rc=pending
      prev=$pid prevlog=$log previ=$i
      res="${res}window gone after ${twin}s"
    else
      for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      if kill -0 $pid 2>/dev/null; then res="${res}did not end in 30 s; "; kill -ABRT $pid; fi
      wait $pid; rc=$?
      res="${res}ended by $how after $(elapsed "$t1")s rc=$rc"
    fi
  fi
  bad=0
  case $rc in 0) ;; pending) bad=2 ;; *) bad=1 ;; esac
  case $res in *"did not"* | *"before the main"* | *"no main"*) bad=1 ;; esac
  for c in "$RUN"/core*; do [ -f "$c" ] && { mv "$c" "$OUT/cycle-$i.core"; bad=1; }; done
  for f in "$OUT"/asan.* "$OUT"/ubsan.*; do [ -f "$f" ] && { mv "$f" "$OUT/cycle-$i.$(basename "$f")"; bad=1; }; done
  printf "cycle %d: start %.2fs, %s, cycle %.1fs\n" "$i" "$tstart" "$res" "$(elapsed "$t0")" >>"$SUMMARY"
  if [ $bad = 1 ]; then
    ((++fails))
    echo "cycle $i FAILED: $res (log $log)" | tee -a "$SUMMARY" >&2
  elif [ $bad = 0 ]; then
    rm -f "$log"
  fi
done
if [ -n "${prev:-}" ]; then
  wait $prev; prc=$?
  [ $prc != 0 ] && { ((++fails)); echo "cycle $previ FAILED at its end: rc=$prc (log $prevlog)" | tee -a "$SUMMARY" >&2; }
fi
echo "$N cycles, $fails failed" | tee -a "$SUMMARY"
[ $fails = 0 ]
