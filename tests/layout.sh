#!/usr/bin/env bash
# The folders of src/ from the top down: a file reads ("#include") only from
# its own folder and the folders below it. Lists every include that reads up
# or sideways, and fails on any.
#
#   layout.sh SRC
set -uo pipefail
src=$1
order=(app table players sidewindows shared widgets platform artwork core)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "src/$folder: a folder the layout does not place"
    bad=1
    continue
  fi
  while IFS=: read -r file line target; do
    to=$(rank "$target")
    if [ "$to" -lt "$own" ] || { [ "$to" -eq "$own" ] && [ "$target" != "$folder" ]; }; then
      echo "${file#"$src"/}:$line reads src/$target, which is not below src/$folder"
      bad=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's/:#include "([a-z_]+)\/$/:\1/')
done
if ((bad)); then exit 1; fi
echo "every folder reads only itself and the folders below it: ${order[*]}"
