#!/usr/bin/env bash
# Runs shellcheck over every shell script of the repository, warnings and
# errors, following each script into the files it sources. Run from the top
# of the tree, where the scripts' "# shellcheck source=" paths start.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null || { echo "check-scripts: shellcheck is missing (apt-get install shellcheck)" >&2; exit 1; }
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck -x -S warning "${scripts[@]}"
