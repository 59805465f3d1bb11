#!/usr/bin/env bash
# Kills a save at every one of its system calls and checks the next start.
#
# The driver first makes an old save, then a save over it is traced once to list its system
# calls. For each of them the save runs again over a fresh copy of the old save, and strace
# kills it (SIGKILL) on entering that call; the next start must then find the old save or the
# new one whole (record, INI file and notebook byte for byte from the same save), offer it and
# resume it, and leave no other file in the folder. Prints a table of the points.
#
#   kill_every_syscall.sh DRIVER [WORKDIR]
set -uo pipefail

driver=$1
work=${2:-$(mktemp -d)}
command -v strace >/dev/null || { echo "strace is not installed"; exit 77; }

mkdir -p "$work"
rm -rf "$work"/old "$work"/new "$work"/run
mkdir -p "$work/old/data"
"$driver" first "$work/old" || { echo "the first save failed"; exit 1; }

# The new save, made once without a kill, and the trace of its system calls.
cp -a "$work/old" "$work/new"
strace -qq -o "$work/trace" "$driver" save "$work/new" || { echo "the traced save failed"; exit 1; }

# Each system call between the markers, as "name occurrence" where occurrence counts that
# call from the start of the process (strace's when= counts the same way).
awk '
  { name = $1; sub(/\(.*/, "", name) }
  /mojimori-save-begins/ { inside = 1; count[name]++; next }
  /mojimori-save-ends/ { inside = 0 }
  name ~ /^[a-z_0-9]+$/ { count[name]++; if (inside) print name, count[name], $0 }
' "$work/trace" > "$work/points"
total=$(wc -l < "$work/points")
[ "$total" -gt 0 ] || { echo "no system calls found in the save"; exit 1; }

files=(record2.dat Settei2.ini Jukugocho.txt)
same() { for f in "${files[@]}"; do cmp -s "$1/data/$f" "$2/data/$f" || return 1; done; }

failures=0
declare -A outcomes
printf '%4s  %-10s %-7s %s\n' k syscall result call
k=0
while read -r name when call; do
  k=$((k + 1))
  rm -rf "$work/run"
  cp -a "$work/old" "$work/run"
  # strace dies of the tracee's signal too; the subshell keeps bash from reporting it.
  (strace -qq -o /dev/null --inject="$name:signal=SIGKILL:when=$when" "$driver" save "$work/run" \
    >/dev/null 2>&1) 2>/dev/null
  check=$("$driver" check "$work/run")
  result=mixed
  if same "$work/run" "$work/old"; then result=old; elif same "$work/run" "$work/new"; then result=new; fi
  listed=$(grep '^file ' <<<"$check" | sort | tr '\n' ' ')
  expected="file Jukugocho.txt file Settei2.ini file record2.dat "
  problem=""
  [ "$result" = mixed ] && problem+=" a mixture of the two saves;"
  [ "$listed" = "$expected" ] || problem+=" files left: $listed;"
  grep -qx 'offered 1' <<<"$check" || problem+=" not offered;"
  grep -qx 'resumed 1' <<<"$check" || problem+=" not resumed;"
  if [ "$result" = old ]; then
    grep -qx 'kaitoran0 ' <<<"$check" || problem+=" the old save resumed wrongly;"
  elif [ "$result" = new ]; then
    grep -qx 'kaitoran0 ' <<<"$check" && problem+=" the new save resumed wrongly;"
  fi
  outcomes[$result]=$(( ${outcomes[$result]:-0} + 1 ))
  printf '%4d  %-10s %-7s %.90s%s\n' "$k" "$name" "$result" "$call" "${problem:+  FAIL:$problem}"
  [ -n "$problem" ] && failures=$((failures + 1))
done < "$work/points"

echo "$total system calls of the save killed: ${outcomes[old]:-0} left the old save, ${outcomes[new]:-0} the new one, ${outcomes[mixed]:-0} a mixture; $failures failed"
[ "$failures" -eq 0 ]
