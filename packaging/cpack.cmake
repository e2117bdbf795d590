# `cpack -G DEB` in the build folder makes quelm_VERSION_ARCH.deb from what `cmake --install` puts
# in place. The dependencies are the Debian packages that hold the libraries the executables link,
# as dpkg-shlibdeps (Debian's dpkg-dev) finds them.
set(CPACK_PACKAGE_NAME quelm)
set(CPACK_PACKAGE_VENDOR "Quelm developers")
set(CPACK_PACKAGE_CONTACT "${QUELM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "geometry of binocular vision: eye postures, epipolar lines, disparities")
# Debian shows the description as it stands, so its lines are kept under 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quelm sets the posture of two eyes (version, vergence and torsion, with
Donders' law between Listing's law and L2, or free torsion), places a plane
of dots in front of them and shows at once the epipolar lines of both eyes
with their epipolar dots and disparity traces, the plane's images in both
eyes with their disparities, and a drawing of the eyes. quelm-render draws
the same pictures and writes the same data without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The Python module is built for one version of Debian's Python 3 and reads its arrays with numpy;
# sweeps give xarray Datasets, and write Zarr stores and show their progress with tqdm when asked.
if(QUELM_PYTHON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${QUELM_PYTHON_DEPENDS}, python3-numpy")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS python3-xarray)
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS
        "python3-distributed, python3-zarr, python3-tqdm, python3-netcdf4, python3-matplotlib")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
