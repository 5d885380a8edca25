#!/usr/bin/env bash
# Runs the sample batch in server mode, without a display: the bundled batch
# file is filled in with the sample cruise, its template and an output folder
# below the build folder, the program runs it and ends, and the outputs are
# listed.
# Usage: scripts/run-sample-batch.sh <build folder>
set -u
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out="$build/sample_batch_output"
mkdir -p "$out"

# The template: the sample cruise on its template (the point-cruise settings,
# species list, custom fields and tree categories that the sample job gives
# it), as the program saves it,
# made below the output folder so that the user's folders stay untouched.
rm -rf "$out/template"
(cd "$build" && QUORVEL_ROOT="$out/template" env -u DISPLAY -u WAYLAND_DISPLAY \
    ./app/Quorvel --run-sample > /dev/null 2>&1)
template=$(find "$out/template" -name small_cruise.qvd -print -quit 2>/dev/null)
if [ -z "$template" ]; then
    echo "Sample batch: the sample template could not be made (see ./app/Quorvel --run-sample)."
    exit 0
fi

batch="$out/sample_batch.qvb"
sed -e "s|@SAMPLE@|$source_dir/resources/samples/small_cruise.qvr|g" -e "s|@TEMPLATE@|$template|g" \
    -e "s|@OUT@|$out|g" "$source_dir/resources/samples/sample_batch.qvb" > "$batch"
rm -f "$out/sample_batch_ERRORS.txt"
cd "$build" && env -u DISPLAY -u WAYLAND_DISPLAY ./app/Quorvel /SERVER 1 "$batch" run > /dev/null 2>&1
status=$?
echo "Sample batch (server mode, exit status $status: 0 clean, 1 with errors, 2 refused); outputs in $out:"
for f in "$out"/small_cruise_batch.*; do
    [ -e "$f" ] && echo "  $f"
done
if [ -f "$out/sample_batch_ERRORS.txt" ]; then
    echo "Batch error lines ($out/sample_batch_ERRORS.txt):"
    tr -d '\f' < "$out/sample_batch_ERRORS.txt" | sed 's/^/  /'
fi
exit 0
