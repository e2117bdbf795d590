"""The module against quelm-render on the golden test's configurations: the rows bit for bit against
its --csv files, the pixels against its PNG files, the ".pla"/".epi" texts byte for byte. The Python
process runs under a comma locale; both sides must be quelm-render's under the C locale. The
magnification is not a key of the settings file, so the configurations that use it are drawn
without it, and the one that stops at a bad magnification stops at a bad text of the file instead."""
import locale
import os
import pickle

import numpy
import pytest
from conftest import EPIPOLAR_COLUMNS, PLANE_COLUMNS, png_pixels, read_csv, render_tool, same_bits

import quelm

BIG_PLANE = "[target_plane]\nplane_num_x=1000\nplane_num_y=1000\n[options]\nshow_plane=1\n"

GOLDEN = [
    ("default", (600, 600), ""),
    ("dense", (1920, 1080),
     "[CSeye_position]\nCSUseIt=1\n[target_plane]\nplane_num_x=60\nplane_num_y=60\n"
     "[options]\nd_epipolar=1\ndr_epi_dots=1\ndr_epi_disp=1\nshow_plane=1\nshow_plane_disp=1\nuse_hh=1\n"),
    ("fick-squares", (700, 500),
     "[eye_position]\nHV=40\nVV=-30\nHG=12\n"
     "[options]\nuse_fick=1\nuse_hh=0\ndr_squares=1\nd_square_dist=10\ndr_epi_dots=1\nshow_plane_disp=1\n"),
    ("l2-converged", (800, 600),
     "[eye_position]\npick_donders=100\nHG=60\nVV=-40\n[options]\ndr_epi_dots=1\ndr_epi_disp=1\nd_epipolar=3\n"),
    ("reference-free-torsion", (640, 480),
     "[eye_position]\nuse_donders=0\ncustom=1\nTV=10\nTG=-6\nHV=20\n"
     "[CSeye_position]\nCSHV=-16\nCSVV=14\nCSHG=8\nCSUseIt=1\n[options]\nuse_fick=1\nuse_hh=0\ndr_squares=1\n"),
    ("aligned-plane", (900, 700),
     "[eye_position]\nHV=24\nVV=16\nHG=20\n"
     "[target_plane]\nplane_at=7\nplane_num_x=15\nplane_num_y=9\nfixtion_lock=1\nslant_adjust=1\n"
     "width_adjust=1\ncycl_slant_h=4\ncycl_slant_v=-3\ndFactor=1.5\n"
     "[options]\nshow_plane_disp=1\ndr_align_x=1\ndr_align_y=1\n"),
    ("turned-plane", (600, 600),
     "[target_plane]\nplane_ah=25\nplane_av=-15\nplane_y=8\nplane_z=-6\n"
     "[options]\nshow_plane_disp=1\nuse_fick=1\nuse_hh=0\n"),
    ("plane-1M", (1920, 1080), BIG_PLANE),
    ("plane-1M-traces", (1920, 1080), BIG_PLANE + "show_plane_disp=1\n"),
    ("plane-1M-sloped", (1920, 1080),
     BIG_PLANE + "show_plane_disp=1\nuse_fick=1\nuse_hh=0\n[eye_position]\nHV=30\nVV=20\n"),
]


@pytest.fixture(autouse=True)
def in_comma_locale(comma_locale):
    saved = locale.setlocale(locale.LC_ALL)
    os.environ["LOCPATH"] = comma_locale["LOCPATH"]
    locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
    assert locale.localeconv()["decimal_point"] == ","
    yield
    locale.setlocale(locale.LC_ALL, saved)


@pytest.mark.parametrize("name,size,ini", GOLDEN, ids=[g[0] for g in GOLDEN])
def test_same_as_quelm_render(tmp_path, name, size, ini):
    settings = tmp_path / "settings.ini"
    settings.write_text(ini)
    base = str(tmp_path / "out")
    r = render_tool(["--settings", str(settings), "--display-size", f"{size[0]}x{size[1]}", "--display",
                     base + "-display.png", "--eyes", base + "-eyes.png", "--export", base, "--csv", base])
    assert r.returncode == 0, r.stderr.decode()

    result = quelm.render(quelm.Settings.read(settings), display_size=size)

    assert same_bits(result.plane, read_csv(base + "-plane.csv", PLANE_COLUMNS))
    assert same_bits(result.epipolar, read_csv(base + "-epipolar.csv", EPIPOLAR_COLUMNS))
    for picture, pixels in (("display", result.display), ("eyes", result.eyes)):
        assert pixels.dtype == numpy.uint8
        assert numpy.array_equal(pixels, png_pixels(f"{base}-{picture}.png")), picture
    with open(base + ".pla", "rb") as f:
        assert result.pla.encode("utf-8") == f.read()
    with open(base + ".epi", "rb") as f:
        assert result.epi.encode("utf-8") == f.read()


@pytest.mark.parametrize("picture", ["display", "eyes"])
@pytest.mark.parametrize("kind", ["png", "svg"])
def test_saved_pictures_are_quelm_renders(tmp_path, picture, kind):
    ini = GOLDEN[2][2]
    settings = tmp_path / "settings.ini"
    settings.write_text(ini)
    reference = tmp_path / f"reference.{kind}"
    r = render_tool(["--settings", str(settings), "--display-size", "700x500", f"--{picture}", str(reference)])
    assert r.returncode == 0, r.stderr.decode()
    result = quelm.render(quelm.Settings.read(settings), display_size=(700, 500))
    saved = tmp_path / f"saved.{kind}"
    getattr(result, f"save_{kind}")(saved, picture=picture)
    assert saved.read_bytes() == reference.read_bytes()
    if picture == "display" and kind == "png":
        assert result._repr_png_() == reference.read_bytes()


def test_a_text_that_does_not_convert(tmp_path):
    # The squares' spacing is read after the epipolar lines are drawn: the repaint stops there, and
    # what was drawn so far stays on the exception.
    settings = tmp_path / "settings.ini"
    settings.write_text("[options]\nd_square_dist=x\ndr_squares=1\nshow_plane_disp=1\n")
    r = render_tool(["--settings", str(settings), "--display-size", "600x600", "--display",
                     str(tmp_path / "d.png")])
    assert r.returncode == 1
    message = r.stderr.decode().strip()
    assert message.startswith("quelm-render: ")
    with pytest.raises(quelm.ConversionError) as caught:
        quelm.render(quelm.Settings.read(settings), display_size=(600, 600))
    assert caught.value.message.replace("\r\n", "; ").replace("\n", "; ") == message[len("quelm-render: "):]
    assert caught.value.display.shape == (600, 600, 3)
    assert caught.value.eyes.shape == (160, 300, 3)
    # The epipolar lines are there: more than the background's colour.
    assert len(numpy.unique(caught.value.display.reshape(-1, 3), axis=0)) > 1
    # As a cluster's worker sends it to the client.
    copy = pickle.loads(pickle.dumps(caught.value))
    assert copy.message == caught.value.message and numpy.array_equal(copy.display, caught.value.display)


@pytest.mark.parametrize("arguments,error,named", [
    ({"display_size": (0, 100)}, ValueError, "display_size"),
    ({"display_size": (100,)}, ValueError, "display_size"),
    ({"eyes_size": "300x160"}, ValueError, "eyes_size"),
    # Whole pixels only: 2.7 x 3.9 is no size to draw at 2 x 3.
    ({"display_size": (2.7, 3.9)}, ValueError, "display_size"),
    ({"eyes_size": (300.0, 160)}, ValueError, "eyes_size"),
    ({"display_size": (70000, 70000)}, quelm.RenderError, "70000"),
    ({"settings": 42}, TypeError, "settings"),
])
def test_refused_requests(arguments, error, named):
    with pytest.raises(error, match=named):
        quelm.render(**arguments)


def test_a_picture_that_cannot_be_written(tmp_path):
    result = quelm.render(None, display_size=(100, 100))
    missing = tmp_path / "no such folder" / "d.png"
    with pytest.raises(quelm.RenderError, match="no such folder"):
        result.save_png(missing)
    assert not missing.parent.exists()
