#!/usr/bin/env bash
# Fails when a folder of src/, tests/ or bench/ reaches past its layer (see CONTRIBUTING.md):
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
ui_features="main results servers messages countdown settings log widgets"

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

# tests/ and bench/. A test of a layer (tests/<layer>/) includes that layer and the layers
# beneath it; the companions' tests, the fuzz targets, the fixtures built into the test
# support library and the benchmarks build on lumivane_core and include its layers only.
# Headers included by plain name are found as the compiler finds them - beside the file, in
# tests/support (the fixtures) or in companions/common - and what they include counts for
# the file that includes them, so a fixture cannot carry a layer into a test below it.
core_library="core db generator units tiebreak results"

# What each file of tests/, bench/ and companions/common includes, read once: its "layer/..."
# includes as "line:layer" and the headers it includes by plain name as "line:path" (or
# "line:?name" when no such header is found).
declare -A layer_includes=() plain_includes=()
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    number=${rest%%:*}
    [[ ${rest#*:} =~ ^#include\ \"([^\"]+)\" ]] || continue
    included=${BASH_REMATCH[1]}
    if [[ $included == */* ]]; then
        layer_includes[$file]+=" $number:${included%%/*}"
        continue
    fi
    found="?$included"
    for dir in "${file%/*}" tests/support companions/common; do
        if [ -f "$dir/$included" ]; then
            found="$dir/$included"
            break
        fi
    done
    plain_includes[$file]+=" $number:$found"
done < <(find tests bench companions/common \( -name '*.h' -o -name '*.cpp' \) -exec grep -HnE '^#include "' {} + || true)

# Prints "file:line:layer" for every "layer/..." include a file reaches, itself or through
# the headers it includes by plain name; "file:line:?name" for such a header not found.
reach() {
    local -a queue=("$1")
    local -A seen=(["$1"]=1)
    local file entry
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        for entry in ${layer_includes[$file]:-}; do
            echo "$file:$entry"
        done
        for entry in ${plain_includes[$file]:-}; do
            if [[ ${entry#*:} == \?* ]]; then
                echo "$file:$entry"
            elif [ -z "${seen[${entry#*:}]:-}" ]; then
                seen[${entry#*:}]=1
                queue+=("${entry#*:}")
            fi
        done
    done
}

declare -A missing_reported=()
check_reach() {
    local root=$1 layers=$2 hit where layer
    while IFS= read -r hit; do
        layer=${hit##*:}
        where=${hit%:*}
        if [[ $layer == \?* ]]; then
            [ -z "${missing_reported[$where]:-}" ] || continue
            missing_reported[$where]=1
            fail "$where: \"${layer#\?}\" is neither beside it nor in tests/support or companions/common"
        elif [[ " $layers " != *" $layer "* ]]; then
            if [ "${where%%:*}" = "$root" ]; then
                fail "$where: $root may not include $layer/"
            else
                fail "$root reaches $layer/ through $where"
            fi
        fi
    done < <(reach "$root")
}

while IFS= read -r file; do
    folder=${file#tests/}
    folder=${folder%%/*}
    case "$folder" in
        companions | fuzz) check_reach "$file" "$core_library" ;;
        support)
            # Headers are checked where they are included; the window tests' entry links the
            # windows.
            [[ $file == *.cpp ]] || continue
            if [ "$file" = tests/support/gui_test_main.cpp ]; then
                check_reach "$file" "${allowed[app]}"
            else
                check_reach "$file" "$core_library"
            fi
            ;;
        *)
            if [ -n "${allowed[$folder]:-}" ]; then
                check_reach "$file" "${allowed[$folder]}"
            else
                fail "$file: tests/$folder is no known layer; add it to scripts/check-layers.sh"
            fi
            ;;
    esac
done < <(find tests -name '*.h' -o -name '*.cpp' | sort)
while IFS= read -r file; do
    check_reach "$file" "$core_library"
done < <(find bench -name '*.h' -o -name '*.cpp' | sort)

while IFS= read -r line; do
    fail "$line: only windows under src/ui look controls up by name"
done < <(grep -rnE 'findChild(ren)?<' src --include=*.h --include=*.cpp | grep -v '^src/ui/' || true)

if [ "$failures" -ne 0 ]; then
    echo "check-layers: $failures problem(s)" >&2
    exit 1
fi
echo "Layers: every folder of src/, tests/ and bench/ includes only the layers beneath it."
