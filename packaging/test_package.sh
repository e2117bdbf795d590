#!/usr/bin/env bash
# The Debian package as a user gets it: built with cpack from the build folder given as the first
# argument, checked with lintian, unpacked with dpkg-deb, and its renderer run from the unpacked
# tree. The second argument is the maintainer the build names by default.
set -euo pipefail
build=$(cd "$1" && pwd)
default_maintainer=$2
docs=$(cd "$(dirname "$0")/../docs" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Its own output folder, so that the build folder keeps no package and parallel runs do not meet.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/quelm_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one quelm_*.deb, found: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = quelm ] || fail "the package is not named quelm"
# The libraries the executables link, each as the Debian package that holds it.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6 libstdc++6; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done

# Debian's checker finds no error and no warning. The default maintainer names no address, which it
# reports in the control file and in the changelog's signature: those two reports alone are
# accepted, and only for the default. (Its note that it runs as root goes to standard error.)
command -v lintian >/dev/null || fail "lintian is not installed"
lintian --fail-on none "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" ||
    fail "lintian failed: $(cat "$work/lintian.err")"
reports=$(grep -E '^[EW]: ' "$work/lintian.txt" || true)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if [ "$maintainer" = "$default_maintainer" ]; then
    reports=$(grep -vE '^E: quelm: (malformed-contact Maintainer |bogus-mail-host-in-debian-changelog .* <> )' \
        <<<"$reports" || true)
fi
[ -z "$reports" ] || fail "lintian reports: $reports"

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in bin/quelm bin/quelm-render share/applications/quelm.desktop \
    share/icons/hicolor/scalable/apps/quelm.svg share/man/man1/quelm.1.gz share/man/man1/quelm-render.1.gz \
    share/doc/quelm/copyright share/doc/quelm/changelog.gz; do
    [ -s "$root/$f" ] || fail "the package lacks /usr/$f"
done
# The changelog's latest entry is this version's, and the copyright file is machine-readable.
gzip -dc "$root/share/doc/quelm/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest entry is not for version $(dpkg-deb -f "$deb" Version)"
# Each manual page's header names this version.
for page in quelm quelm-render; do
    header=$(gzip -dc "$root/share/man/man1/$page.1.gz")
    header=$(grep -m 1 '^\.TH ' <<<"$header" || true)
    grep -qF "\"Quelm $(dpkg-deb -f "$deb" Version)\"" <<<"$header" ||
        fail "the manual page $page(1) is not of version $(dpkg-deb -f "$deb" Version): $header"
done
# The documents are the tree's own, the cluster's folder whole, and its scripts lie there as
# examples, not as programs.
for doc in settings.md python.md; do
    cmp -s "$root/share/doc/quelm/$doc" "$docs/$doc" || fail "/usr/share/doc/quelm/$doc is missing or not docs/$doc"
done
difference=$(diff -r "$docs/cluster" "$root/share/doc/quelm/cluster" 2>&1) ||
    fail "/usr/share/doc/quelm/cluster is not docs/cluster: $difference"
# The web page as the web preset built it, when it was built.
if [ -f "$docs/../build-web/web/index.html" ]; then
    difference=$(diff -r "$docs/../build-web/web" "$root/share/quelm/web" 2>&1) ||
        fail "/usr/share/quelm/web is not the web page of build-web/web: $difference"
fi
executables=$(find "$root/share/doc" -type f -perm /111)
[ -z "$executables" ] || fail "the documents hold executables: $executables"
head -n 1 "$root/share/doc/quelm/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
for exe in quelm quelm-render; do
    # An installed copy must not look for libraries in the build folder.
    if readelf -d "$root/bin/$exe" | grep -qE 'RPATH|RUNPATH'; then fail "$exe keeps a library path"; fi
done

hints=$(desktop-file-validate "$root/share/applications/quelm.desktop" 2>&1) ||
    fail "the desktop entry is not valid: $hints"
[ -z "$hints" ] || fail "the desktop entry draws remarks: $hints"
for page in quelm quelm-render; do
    warnings=$(gzip -dc "$root/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1) ||
        fail "$page.1 does not format: $warnings"
    [ -z "$warnings" ] || fail "$page.1 formats with warnings: $warnings"
done

# The unpacked renderer draws and exports with the system's libraries alone.
cd "$work"
env -u QT_QPA_PLATFORM "$root/bin/quelm-render" --display display.png --eyes eyes.svg --export data \
    >out.txt 2>err.txt || fail "the packaged quelm-render failed: $(cat err.txt)"
[ ! -s out.txt ] && [ ! -s err.txt ] || fail "the packaged quelm-render printed: $(cat out.txt err.txt)"
[ "$(head -c 8 display.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "display.png is no PNG"
grep -q '<svg' eyes.svg || fail "eyes.svg is no SVG"
[ -s data.pla ] && [ -f data.epi ] || fail "the export files were not written"

# The Python module from the unpacked tree: Debian's python3 imports it from its own folder and
# draws one frame inside the process.
modules=("$root"/lib/python3*/dist-packages/quelm)
[ ${#modules[@]} -eq 1 ] && [ -f "${modules[0]}/__init__.py" ] || fail "the package lacks the Python module"
module=${modules[0]}
grep -qxF python3-numpy <<<"$names" || fail "Depends lacks python3-numpy: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = python3-xarray ] || fail "the package does not recommend python3-xarray"
suggests=$(dpkg-deb -f "$deb" Suggests | tr ',' '\n' | awk '{print $1}')
for p in python3-zarr python3-tqdm; do
    grep -qxF "$p" <<<"$suggests" || fail "the package does not suggest $p: $(dpkg-deb -f "$deb" Suggests)"
done
[ -f "$module/py.typed" ] || fail "the Python module lacks its py.typed marker"
if readelf -d "$module"/_quelm*.so | grep -qE 'RPATH|RUNPATH'; then
    fail "the Python module keeps a library path"
fi
# A sanitized build's module needs the sanitizers' runtimes loaded first (Python is not built
# with them); only Python gets them.
PYTHONPATH=$(dirname "$module") LD_PRELOAD="${QUELM_PYTHON_PRELOAD:-}" env -u QT_QPA_PLATFORM /usr/bin/python3 -c '
import sys, quelm
assert quelm.__file__.startswith(sys.argv[1]), quelm.__file__
assert quelm.__version__ == sys.argv[2], quelm.__version__
r = quelm.render(None, display_size=(200, 150))
assert r.display.shape == (150, 200, 3) and len(r.plane) == 121 and r.pla, r
' "$module" "$(dpkg-deb -f "$deb" Version)" >out.txt 2>err.txt || fail "the packaged Python module failed: $(cat out.txt err.txt)"

# Every option the renderer offers is in its manual page.
help=$("$root/bin/quelm-render" --help) || fail "quelm-render --help failed"
manual=$(gzip -dc "$root/share/man/man1/quelm-render.1.gz")
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$manual" || fail "the manual page does not describe $option"
done

# The desktop entry starts a program the package holds, with the icon it holds.
grep -qx 'Exec=quelm' "$root/share/applications/quelm.desktop" || fail "the desktop entry starts something else"
grep -qx 'Icon=quelm' "$root/share/applications/quelm.desktop" || fail "the desktop entry names another icon"
echo "package $(basename "$deb"): Depends: $depends"
