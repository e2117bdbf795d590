"""What the module's tests share: quelm-render to compare with, a comma locale built with localedef,
and the golden configurations as settings files."""
import os
import subprocess

import numpy
import pytest

RENDER = os.environ.get("QUELM_RENDER", "")
HERE = os.path.dirname(os.path.abspath(__file__))

PLANE_COLUMNS = ["i", "j", "x_cm", "y_cm", "z_cm", "pla_left_h", "pla_left_v", "pla_right_h", "pla_right_v",
                 "left_h", "left_v", "right_h", "right_v", "disparity_h", "disparity_v"]
EPIPOLAR_COLUMNS = ["plane", "sample", "epi_left_h", "epi_left_v", "epi_right_h", "epi_right_v",
                    "left_h", "left_v", "right_h", "right_v", "disparity_h", "disparity_v"]


def render_tool(arguments, cwd=None, timeout=600):
    """quelm-render under the C locale, on its own offscreen screen, as the module's worker runs."""
    env = dict(os.environ, LC_ALL="C")
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.run([RENDER] + arguments, env=env, capture_output=True, cwd=cwd, timeout=timeout)


def read_csv(path, columns):
    """A --csv file as a structured array, every number read exactly as written (the file has the
    fewest digits that read back as the same double)."""
    with open(path, "rb") as f:
        header = f.readline()
    assert header == (",".join(columns) + "\r\n").encode()
    table = numpy.loadtxt(path, delimiter=",", skiprows=1, dtype=numpy.float64, ndmin=2)
    dtype = [(c, numpy.int64 if c in ("i", "j", "plane", "sample") else numpy.float64) for c in columns]
    out = numpy.empty(len(table), dtype=dtype)
    for k, c in enumerate(columns):
        out[c] = table[:, k]
    return out


def same_bits(a, b):
    """Equal as stored: the same dtype and every value with the same bits (a -0 is not a 0)."""
    if a.dtype != b.dtype or a.shape != b.shape:
        return False
    return all(numpy.array_equal(a[n].view(numpy.uint64 if a.dtype[n].kind == "f" else numpy.int64),
                                 b[n].view(numpy.uint64 if b.dtype[n].kind == "f" else numpy.int64))
               for n in a.dtype.names)


def png_pixels(path):
    from PIL import Image

    with Image.open(path) as image:
        return numpy.asarray(image.convert("RGB"))


@pytest.fixture(scope="session")
def comma_locale(tmp_path_factory):
    """A real German locale of the C library (decimal comma), built with localedef."""
    folder = tmp_path_factory.mktemp("locales")
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", str(folder / "de_DE.UTF-8")], check=True,
                   capture_output=True)
    return {"LOCPATH": str(folder), "LC_ALL": "de_DE.UTF-8", "LANG": "de_DE.UTF-8"}
