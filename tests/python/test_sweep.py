"""quelm.sweep on this machine: the grid's shape and order, each frame equal to a render of its
values and to quelm-render --sweep's frame, NaN where a frame has no such dot, the Dataset written
as netCDF, and the axes it refuses before it draws anything."""
import os

import numpy
import pytest
import xarray
from conftest import EPIPOLAR_COLUMNS, PLANE_COLUMNS, read_csv, render_tool

import quelm
from quelm import _quelm

SIZE = (300, 200)


def base():
    s = quelm.Settings()
    s["target_plane.plane_num_x"] = 4
    s["target_plane.plane_num_y"] = 3
    return s


def frame_of(ds, **where):
    return ds.sel({k.replace("__", "."): v for k, v in where.items()})


def test_grid_of_frames_each_a_render():
    axes = {"eye_position.HG": [0, 10, 20], ("eye_position.HV", "eye_position.VV"): ([0, 4], [2, -6])}
    ds = quelm.sweep(base(), axes, display_size=SIZE)
    assert list(ds["x_cm"].dims) == ["eye_position.HG", "eye_position.HV", "i", "j"]
    assert list(ds["epi_left_h"].dims) == ["eye_position.HG", "eye_position.HV", "plane", "sample"]
    assert ds.sizes["eye_position.HG"] == 3 and ds.sizes["eye_position.HV"] == 2
    assert list(ds["eye_position.HG"].values) == [0, 10, 20]
    assert list(ds["eye_position.VV"].values) == [2, -6]
    assert ds["eye_position.VV"].dims == ("eye_position.HV",)
    names = set(ds.data_vars)
    assert {"plane_left_h", "plane_disparity_v", "epipolar_left_h", "epipolar_disparity_v", "x_cm",
            "pla_left_h", "epi_right_v"} <= names
    assert not {"left_h", "disparity_h", "i", "plane"} & names

    for a, hg in enumerate([0, 10, 20]):
        for b, (hv, vv) in enumerate([(0, 2), (4, -6)]):
            s = base()
            s["eye_position.HG"], s["eye_position.HV"], s["eye_position.VV"] = hg, hv, vv
            r = quelm.render(s, display_size=SIZE)
            f = ds.isel({"eye_position.HG": a, "eye_position.HV": b})
            for row in r.plane:
                cell = f.sel(i=row["i"], j=row["j"])
                assert cell["x_cm"].item() == row["x_cm"]
                assert cell["plane_disparity_h"].item() == row["disparity_h"]
            for row in r.epipolar:
                cell = f.sel(plane=row["plane"], sample=row["sample"])
                assert cell["epipolar_left_v"].item() == row["left_v"]
            assert int(numpy.isfinite(f["x_cm"]).sum()) == len(r.plane)


def test_frames_equal_quelm_render_sweeps(tmp_path):
    # --sweep's values and the same numbers given from Python write the same settings.
    out = str(tmp_path / "s")
    r = render_tool(["--sweep", "target_plane.plane_width=2:3:3", "--sweep", "eye_position.HG=0:20:3",
                     "--display-size", f"{SIZE[0]}x{SIZE[1]}", "--csv", out])
    assert r.returncode == 0, r.stderr.decode()
    ds = quelm.sweep(None, {("target_plane.plane_width", "eye_position.HG"): ([2, 2.5, 3], [0, 10, 20])},
                     display_size=SIZE)
    for k in range(3):
        f = ds.isel({"target_plane.plane_width": k})
        plane = read_csv(f"{out}-{k + 1:04d}-plane.csv", PLANE_COLUMNS)
        for row in plane:
            cell = f.sel(i=row["i"], j=row["j"])
            for name in PLANE_COLUMNS[2:]:
                label = "plane_" + name if name in EPIPOLAR_COLUMNS else name
                assert cell[label].item() == row[name]
        epi = read_csv(f"{out}-{k + 1:04d}-epipolar.csv", EPIPOLAR_COLUMNS)
        assert int(numpy.isfinite(f["epi_left_h"]).sum()) == len(epi)


def test_missing_dots_are_nan_and_netcdf_round_trip(tmp_path):
    ds = quelm.sweep(base(), {"target_plane.plane_num_x": [2, 4]}, display_size=SIZE)
    few, many = (ds.isel({"target_plane.plane_num_x": k})["x_cm"] for k in (0, 1))
    assert int(numpy.isfinite(many).sum()) == 4 * 3
    assert int(numpy.isfinite(few).sum()) == 2 * 3
    assert int(numpy.isnan(few).sum()) == many.size - 2 * 3
    path = tmp_path / "grid.nc"
    ds.to_netcdf(path)
    with xarray.open_dataset(path) as back:
        xarray.testing.assert_identical(back.load(), ds)


@pytest.mark.parametrize("axes,named", [
    ({}, "at least one axis"),
    ({"eye_position.HG": []}, "eye_position.HG has no values"),
    ({("eye_position.HG", "eye_position.HV"): ([1, 2], [1])}, "eye_position.HG has 2, eye_position.HV has 1"),
    ({("eye_position.HG", "eye_position.HV"): ([1, 2],)}, "one sequence of values each"),
    ({"eye_position.nope": [1]}, "'nope'"),
    ({"eye_position.HG": [0, 99]}, "eye_position.HG"),
    ({"eye_position.HG": [1], "EYE_position.hg": [2]}, "swept twice"),
    ({"target_plane.plane_width": 3}, "must be a sequence"),
])
def test_refused_axes_draw_nothing(axes, named, monkeypatch):
    drawn = []
    monkeypatch.setattr(_quelm, "draw", lambda *a, **k: drawn.append(a))
    with pytest.raises(quelm.SettingsError) as caught:
        quelm.sweep(base(), axes)
    assert named in str(caught.value)
    assert drawn == []


def test_a_frame_that_stops_names_itself():
    bad = quelm.Settings(b"[options]\ndr_squares=1\nd_square_dist=x\n")
    with pytest.raises(quelm.ConversionError) as caught:
        quelm.sweep(bad, {"eye_position.HG": [0, 10]}, display_size=SIZE)
    assert caught.value.message.startswith("frame 1 of 2 (eye_position.HG=0): 'x' is not a valid integer")
    assert caught.value.display.shape == (SIZE[1], SIZE[0], 3)


def test_a_button_swept_is_selected_alone():
    ds = quelm.sweep(base(), {"options.use_fick": [0, 1]}, display_size=SIZE)
    fick = base()
    fick["options.use_fick"] = 1  # clears options.use_hh, as the program does
    drawn = quelm.render(fick, display_size=SIZE)
    frame = ds.isel({"options.use_fick": 1})
    for row in drawn.plane:
        assert frame.sel(i=row["i"], j=row["j"])["pla_right_h"].item() == row["pla_right_h"]
    assert not frame["pla_right_h"].equals(ds.isel({"options.use_fick": 0})["pla_right_h"])


def test_both_buttons_of_a_pair_in_one_frame_are_refused(monkeypatch):
    drawn = []
    monkeypatch.setattr(_quelm, "draw", lambda *a, **k: drawn.append(a))
    with pytest.raises(quelm.SettingsError, match="cannot both be 1"):
        quelm.sweep(base(), {"options.use_hh": [0, 1], "options.use_fick": [1]}, display_size=SIZE)
    assert drawn == []


@pytest.mark.parametrize("progress,terminal,shown", [(True, True, True), (False, True, False), (True, False, False)])
def test_a_progress_bar_where_it_can_be_seen(progress, terminal, shown):
    import pty
    import subprocess
    import sys

    code = ("import quelm, quelm._sweep as s\n"
            "s._BAR_DELAY = 0  # shown from the start, however short the sweep\n"
            f"quelm.sweep(None, {{'eye_position.HG': [0, 1, 2]}}, display_size=(60, 40), progress={progress})\n")
    if terminal:
        master, slave = pty.openpty()
        r = subprocess.run([sys.executable, "-c", code], stderr=slave, stdout=subprocess.DEVNULL, timeout=300)
        os.close(slave)
        said = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal's other end is closed: everything is read
                break
            if not chunk:
                break
            said += chunk
        os.close(master)
    else:
        r = subprocess.run([sys.executable, "-c", code], capture_output=True, timeout=300)
        said = r.stderr
    assert r.returncode == 0, said
    assert (b"quelm.sweep" in said and b"3/3" in said) == shown, said
