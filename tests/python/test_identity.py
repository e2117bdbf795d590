"""The module against quelm-render on the golden test's configurations: the rows bit for bit against
its --csv files, the pixels against its PNG files, the ".pla"/".epi" texts byte for byte. The Python
process runs under a comma locale; both sides must be quelm-render's under the C locale. The
magnification is not a key of the settings file, so the configurations that use it are drawn
without it, and the one that stops at a bad magnification stops at a bad text of the file instead."""
import json
import locale
import os
import pickle

import numpy
import pytest
from conftest import EPIPOLAR_COLUMNS, PLANE_COLUMNS, png_pixels, read_csv, render_tool, same_bits

import quelm

# The golden configurations as settings files, with the display size each is drawn at; the web
# page's tests open the same files.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "settings.json"),
          encoding="utf-8") as _f:
    GOLDEN = [(g["name"], tuple(g["display"]), g["settings"]) for g in json.load(_f)]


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
