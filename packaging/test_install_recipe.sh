#!/usr/bin/env bash
# The install recipe of the README, as it stands there, configures the two programs and the Python
# module and nothing of the tests: its configure command is run on a folder of its own, and CMake's file API lists what
# that folder would build.
set -euo pipefail
source=$(cd "$1" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first command of the "## Install" section that configures (with a preset), up to its "&&".
recipe=$(awk '/^## /{inside = ($0 == "## Install")} inside && /^    cmake --preset/ {print; exit}' "$source/README.md")
[ -n "$recipe" ] || fail "the README's install section has no cmake configure command"
configure=${recipe%%&&*}
read -r -a words <<<"$configure"
preset=${words[2]}
options=("${words[@]:3}")
# The folder the preset configures, which the recipe's install command names.
folder=$(python3 - "$source/CMakePresets.json" "$preset" <<'PY'
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
preset = presets[sys.argv[2]]
while "binaryDir" not in preset:
    preset = presets[preset["inherits"] if isinstance(preset["inherits"], str) else preset["inherits"][0]]
print(preset["binaryDir"])
PY
) || fail "CMakePresets.json has no configure preset $preset"
[ "$folder" = '${sourceDir}/build' ] || fail "the recipe's preset $preset does not configure into build: $folder"

# The preset on a folder of the test's own.
mkdir -p "$work/build/.cmake/api/v1/query"
touch "$work/build/.cmake/api/v1/query/codemodel-v2"
(cd "$source" && cmake --preset "$preset" -B "$work/build" "${options[@]}") >"$work/configure.log" 2>&1 ||
    fail "the recipe's configure failed: $(cat "$work/configure.log")"

# Every target of the build, as "TYPE NAME".
targets=$(python3 - "$work/build/.cmake/api/v1/reply" <<'PY'
import glob, json, os, sys
reply = sys.argv[1]
index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
codemodel = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
for configuration in codemodel["configurations"]:
    for target in configuration["targets"]:
        t = json.load(open(os.path.join(reply, target["jsonFile"])))
        print(t["type"], t["name"])
PY
) || fail "CMake's file API gave no code model"

executables=$(awk '$1 == "EXECUTABLE" {print $2}' <<<"$targets" | sort | tr '\n' ' ')
[ "$executables" = "quelm quelm-render " ] || fail "the recipe builds these programs: $executables"
[ ! -e "$work/build/CTestTestfile.cmake" ] || fail "the recipe's build registers tests"
! grep -qiE 'test|bench|fuzz' <<<"$targets" || fail "the recipe's build has targets of the tests: $targets"
echo "the install recipe builds: $executables"
