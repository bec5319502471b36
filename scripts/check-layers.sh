#!/usr/bin/env bash
# Fails when a folder reaches past its layer (see CONTRIBUTING.md):
#   core <- db <- (generator, units, tiebreak <- results) <- ui <- app
# and when code outside src/ui looks a control up by its object name, or a source file
# of src/ is missing from its folder's CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [core]="core"
    [db]="core db"
    [generator]="core db generator"
    [units]="core db units"
    [tiebreak]="core db tiebreak"
    [results]="core db tiebreak results"
    [ui]="core db generator units tiebreak results ui"
    [app]="core db generator units tiebreak results ui app"
)
declare -A library=([core]=lumivane_core [db]=lumivane_core [generator]=lumivane_core [units]=lumivane_core
                    [tiebreak]=lumivane_core [results]=lumivane_core [ui]=lumivane_gui [app]=lumivane_gui)

failures=0
fail() {
    echo "check-layers: $*" >&2
    failures=$((failures + 1))
}

for folder in src/*/; do
    folder=${folder%/}
    name=${folder#src/}
    [ -n "${allowed[$name]:-}" ] || { fail "$folder is no known layer; add it to scripts/check-layers.sh"; continue; }
    while IFS= read -r line; do
        file=${line%%:*}
        included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
        [[ " ${allowed[$name]} " == *" $included "* ]] || fail "$line: $name may not include $included/"
    done < <(grep -HnE '^#include "[^/"]+/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)

    cmake_file="$folder/CMakeLists.txt"
    if [ ! -f "$cmake_file" ]; then
        fail "$folder has no CMakeLists.txt"
        continue
    fi
    if grep -qE 'target_sources\((lumivane_core|lumivane_gui)' "$cmake_file" \
        && grep -oE 'target_sources\((lumivane_core|lumivane_gui)' "$cmake_file" | grep -qv "${library[$name]}"; then
        fail "$cmake_file: files of $name belong to ${library[$name]}"
    fi
    for source in "$folder"/*.cpp; do
        base=$(basename "$source")
        [ "$name/$base" = app/main.cpp ] && continue
        grep -qw "$base" "$cmake_file" || fail "$source is not listed in $cmake_file"
    done
done

while IFS= read -r line; do
    fail "$line: only windows under src/ui look controls up by name"
done < <(grep -rnE 'findChild(ren)?<' src --include=*.h --include=*.cpp | grep -v '^src/ui/' || true)

if [ "$failures" -ne 0 ]; then
    echo "check-layers: $failures problem(s)" >&2
    exit 1
fi
echo "Layers: every folder includes only the layers beneath it."
