#!/usr/bin/env bash
# Fails when a folder reaches past its layer (see CONTRIBUTING.md):
#   core <- db <- (generator, units, tiebreak <- results) <- ui <- app
# and, inside ui/, when a feature folder reaches into another (only the main window, the
# composition root, opens the others; all of them may use ui/widgets); when code outside
# src/ui looks a control up by its object name; or when a source file of src/ is missing
# from its folder's CMakeLists.txt.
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
ui_features="main results servers messages countdown settings widgets"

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
        included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
        [[ " ${allowed[$name]} " == *" $included "* ]] || fail "$line: $name may not include $included/"
    done < <(grep -rHnE '^#include "[^/"]+/' "$folder" --include=*.h --include=*.cpp || true)

    while IFS= read -r directory; do
        sources=$(find "$directory" -maxdepth 1 -name '*.cpp' | sort)
        [ -n "$sources" ] || continue
        cmake_file="$directory/CMakeLists.txt"
        if [ ! -f "$cmake_file" ]; then
            fail "$directory has no CMakeLists.txt"
            continue
        fi
        if grep -oE 'target_sources\((lumivane_core|lumivane_gui)' "$cmake_file" | grep -qv "${library[$name]}"; then
            fail "$cmake_file: files of $name belong to ${library[$name]}"
        fi
        for source in $sources; do
            [ "$source" = src/app/main.cpp ] && continue
            grep -qw "$(basename "$source")" "$cmake_file" || fail "$source is not listed in $cmake_file"
        done
    done < <(find "$folder" -type d | sort)
done

# ui/: every file in a feature folder; a feature folder includes ui/widgets and itself, the
# main window every feature.
for file in $(find src/ui -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort); do
    fail "$file: files of src/ui live in one of its folders ($ui_features)"
done
for feature in $(find src/ui -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort); do
    [[ " $ui_features " == *" $feature "* ]] || { fail "src/ui/$feature is no known folder of ui; add it to scripts/check-layers.sh"; continue; }
    [ "$feature" = main ] && continue
    while IFS= read -r line; do
        included=$(sed -E 's/.*#include "ui\/([^/"]+)\/.*/\1/' <<<"$line")
        [ "$included" = "$feature" ] || [ "$included" = widgets ] \
            || fail "$line: ui/$feature may not include ui/$included/ (only ui/main opens other windows)"
    done < <(grep -rHnE '^#include "ui/[^/"]+/' "src/ui/$feature" --include=*.h --include=*.cpp || true)
done

while IFS= read -r line; do
    fail "$line: only windows under src/ui look controls up by name"
done < <(grep -rnE 'findChild(ren)?<' src --include=*.h --include=*.cpp | grep -v '^src/ui/' || true)

if [ "$failures" -ne 0 ]; then
    echo "check-layers: $failures problem(s)" >&2
    exit 1
fi
echo "Layers: every folder includes only the layers beneath it."
