#!/usr/bin/env bash
# Writes the school kanji (教育漢字, grades 1 to 6 of the current curriculum) as six lines,
# one grade each, from the grade field of KANJIDIC. A development tool only: the list is kept
# in the repository, so neither the build nor the game needs the dictionary.
#   apt-get install kanjidic && scripts/school-kanji.sh > tests/core/data/school_kanji.txt
# With --check it compares the output with the kept list instead.
set -euo pipefail
dict=/usr/share/edict/kanjidic
kept="$(dirname "$0")/../tests/core/data/school_kanji.txt"
[ -r "$dict" ] || { echo "school-kanji.sh: $dict missing (apt-get install kanjidic)" >&2; exit 1; }

list() {
  echo "# 教育漢字 by grade, from KANJIDIC's G field (scripts/school-kanji.sh)."
  iconv -f EUC-JP -t UTF-8 "$dict" | grep -v '^#' |
    awk '{ for (i = 2; i <= NF; ++i) if ($i ~ /^G[1-6]$/) { print substr($i, 2), $1; break } }' |
    LC_ALL=C sort -k1,1n -k2,2 |
    awk '$1 != g { if (g != "") printf "\n"; g = $1; printf "%s ", g } { printf "%s", $2 } END { printf "\n" }'
}

if [ "${1-}" = --check ]; then
  diff <(list) "$kept" && echo "school-kanji.sh: the kept list matches KANJIDIC"
else
  list
fi
