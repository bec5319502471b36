#!/usr/bin/env bash
# Installs the package from dist/ on this machine, runs the installed programs from
# /usr/bin, checks the menu entries and the manual pages, and removes the package again.
# CI runs it after the tests; it changes the system, so run it by hand only on a machine
# where that is wanted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
package="$(ls "$root"/dist/lumivane_*.deb)"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

"${sudo[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=600 "$package" >/dev/null
work="$(mktemp -d)"
remove() {
    rm -rf "$work"
    "${sudo[@]}" apt-get remove -y -q -o DPkg::Lock::Timeout=600 lumivane >/dev/null
}
trap remove EXIT

/usr/bin/lumivane --version
/usr/bin/meetdb create "$work/meet.sqlite"
/usr/bin/meetdb seed "$work/meet.sqlite" --demo
bars='[F1][Bars][Events][Bars][2][1][][][][][][0][0][0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][1][0][0][0]'
rows="$(/usr/bin/lumivane-results "$work/meet.sqlite" "$bars" | wc -l)"
[ "$rows" -gt 0 ] || { echo "check-package.sh: the installed lumivane-results printed no rows" >&2; exit 1; }
echo "lumivane-results printed $rows rows"
mkdir "$work/logs"
printf '%s\n' '{"time":"2024-05-04T14:32:04.005+02:00","kind":"score.off","num":214,"shownSeconds":64.005}' \
    >"$work/logs/lumivane-2024-05-04.jsonl"
logged="$(/usr/bin/lumivane-log --folder "$work/logs" --num 214)"
[[ "$logged" == *"shownSeconds=64.005"* ]] \
    || { echo "check-package.sh: the installed lumivane-log did not print the record" >&2; exit 1; }
for program in lumivane meetdb scoring-sim unit-sim lumivane-results lumivane-log; do
    [ -s "/usr/share/man/man1/$program.1.gz" ] || { echo "check-package.sh: no manual page of $program" >&2; exit 1; }
done
desktop-file-validate /usr/share/applications/lumivane.desktop /usr/share/lumivane/autostart/lumivane.desktop

trap - EXIT
remove
if [ -e /usr/bin/lumivane ] || [ -e /usr/share/applications/lumivane.desktop ]; then
    echo "check-package.sh: the package did not remove cleanly" >&2
    exit 1
fi
echo "The package installs, runs from /usr/bin and removes cleanly."
