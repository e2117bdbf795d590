# Shared set-up of run.sh, test.sh and bench.sh: installs the Debian packages that are missing and
# builds with a preset of CMakePresets.json. Sourced, not run.

# What building and running the programs and the Python module need (numpy: the module's arrays;
# Blosc: the chunks of a sweep's Zarr store); ./run.sh installs these alone.
QUELM_PACKAGES=(
    cmake
    g++
    make
    pkg-config
    qt6-base-dev
    libxcb1-dev
    libfmt-dev
    qt6-svg-dev
    libgl-dev
    fonts-dejavu-core
    pybind11-dev
    python3-dev
    python3-numpy
    libblosc-dev
)

# What ./test.sh adds: the benchmark's library (the suite builds the benchmark too); a private X
# server with two window managers (openbox for every window test, icewm beside it where the two
# differ), the tools that drive and read its windows and a C library for one that the tests
# compile; the locales that the tests build; the package's tools and checks; a one-node Slurm for
# the cluster's job array; and what the Python module's tests use (pytest, xarray, netCDF, Dask,
# Zarr stores, tqdm's progress, matplotlib, and PIL to read PNG files).
QUELM_TEST_PACKAGES=(
    libbenchmark-dev
    xvfb
    xauth
    openbox
    icewm
    xdotool
    x11-utils
    xclip
    imagemagick
    libx11-dev
    locales
    dpkg-dev
    desktop-file-utils
    groff-base
    lintian
    slurm-wlm
    munge
    python3-xarray
    python3-netcdf4
    python3-distributed
    python3-zarr
    python3-tqdm
    python3-matplotlib
    python3-pil
    python3-pytest
)

# What the web page's build and its tests add: Debian's emscripten (clang's WebAssembly target and
# its C++ library), and the Chromium that the tests drive.
QUELM_WEB_PACKAGES=(
    emscripten
    chromium
)

# What ./bench.sh adds: the benchmark's library, the resident memory's measure, and what the
# Python module's sweeps into a Zarr store and through Dask use.
QUELM_BENCH_PACKAGES=(
    libbenchmark-dev
    time
    python3-xarray
    python3-zarr
    python3-distributed
)

# quelm_install_packages [PACKAGE...]: installs those of QUELM_PACKAGES and the packages named that
# are missing.
quelm_install_packages() {
    local missing=()
    local p
    for p in "${QUELM_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo apt-get)
        else
            echo "Please run: apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    "${apt[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "${missing[@]}" >/dev/null
}

# quelm_build PRESET [--target TARGET...]: configures with the configure preset PRESET and builds
# with the build preset of that name, on every core, the targets named or the preset's.
quelm_build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" "$@"
}

# quelm_web_test_tools: the tests' driver of Chromium (npm's puppeteer-core, as the lock file pins
# it), into tests/web/node_modules.
quelm_web_test_tools() {
    if [ ! -d tests/web/node_modules/puppeteer-core ]; then
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    fi
}
