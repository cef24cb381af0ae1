#!/usr/bin/env bash
# Builds the C example against an installed copy of the viewer, and has it open a content.
source "$(dirname "$0")/with_services.sh"

cmake -S "$here/../../examples/minimal_host" -B "$work/build" -G Ninja -DCMAKE_C_COMPILER="$2" \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" -DCMAKE_PREFIX_PATH="$work/installed" >/dev/null
cmake --build "$work/build"
"$work/build/minimal_host" "$server" "$work/data" SA0101047 | tee "$work/events"
grep -q '"name": "title"' "$work/events"

# The header's functions are all that the library shows.
! nm -D --defined-only "$work/installed/lib/libtamri.so" | grep -v ' tamri_'
