#!/usr/bin/env bash
# Builds the template reader's fuzz target with clang's libFuzzer and AddressSanitizer and runs it
# for SECONDS (default 300) from the demo template set as seed corpus. A crash leaves its input
# in the working folder (crash-*) and ends with a non-zero status.
#   bench/fuzz/run-template-fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"
OUT="${FUZZ_DIR:-$ROOT/build/fuzz}"
mkdir -p "$OUT/corpus"
QT_FLAGS=$(pkg-config --cflags Qt6Core Qt6Gui Qt6Widgets)
QT_LIBS=$(pkg-config --libs Qt6Core Qt6Gui Qt6Widgets)
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$ROOT/src" $QT_FLAGS -DZELTO_VERSION='"0.0.0.0"' \
  "$ROOT/bench/fuzz/TemplateFuzz.cpp" \
  "$ROOT/src/accounting/layout/TemplateGrid.cpp" "$ROOT/src/accounting/layout/InvoiceTemplate.cpp" \
  "$ROOT/src/platform/Decimal.cpp" "$ROOT/src/core/data/Settings.cpp" "$ROOT/src/shared/VarGlobal.cpp" \
  $QT_LIBS -o "$OUT/template-fuzz"
# Seeds: the demo set joined as the target reads it.
V="$ROOT/db/demo/Vorlagen"
{ cat "$V/Rechnung.vrl"; printf '@'; cat "$V/Rechnung.vr2"; printf '@'; cat "$V/Rechnung.vr5"; } > "$OUT/corpus/beispiel"
cat "$V/Rechnung.vrl" > "$OUT/corpus/haupt"
cd "$OUT"
exec ./template-fuzz -max_total_time="${1:-300}" -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 corpus
