"""quelm.open_sweep: a quelm-render run read back from its files is quelm.sweep of the same axes, the
run drawn whole, in shards and with its shards' tables merged, read at once and in dask chunks;
tables of another run, changed after they were written or missing are refused, naming the file, as
quelm-render --merge-tables refuses them."""
import hashlib
import shutil

import dask.array
import numpy
import pytest
import xarray
from conftest import render_tool

import quelm

SIZE = (300, 200)
# 2 × 3 × 2 = 12 frames; a plane of 2 dots' columns in the first six frames and of 4 in the others.
AXES = ["--grid", "target_plane.plane_num_x=2:4:2", "--grid", "eye_position.HG=0:20:3",
        "--sweep", "target_plane.plane_width=2:3:2", "--sweep", "eye_position.HV=0:4:2"]


def draw(folder, *more, axes=AXES):
    r = render_tool(axes + ["--set", "target_plane.plane_num_y=3", "--display-size", f"{SIZE[0]}x{SIZE[1]}",
                            "--csv", str(folder / "s")] + list(more))
    assert r.returncode == 0, r.stderr.decode()
    return folder


@pytest.fixture(scope="module")
def whole(tmp_path_factory):
    return draw(tmp_path_factory.mktemp("whole"))


@pytest.fixture(scope="module")
def shards(tmp_path_factory):
    folder = tmp_path_factory.mktemp("shards")
    for k in (1, 2, 3):
        draw(folder, "--shard", f"{k}/3")
    return folder


@pytest.fixture(scope="module")
def swept():
    s = quelm.Settings()
    s["target_plane.plane_num_y"] = 3
    return quelm.sweep(s, {"target_plane.plane_num_x": [2, 4], "eye_position.HG": [0, 10, 20],
                           ("target_plane.plane_width", "eye_position.HV"): ([2.0, 3.0], [0, 4])},
                       display_size=SIZE)


def assert_same(opened, swept):
    """The same dimensions, coordinates and variables, every value with the same bits."""
    xarray.testing.assert_identical(opened, swept)
    for name, variable in swept.variables.items():
        a, b = opened[name].values, variable.values
        assert a.dtype == b.dtype, name
        bits = numpy.uint64 if a.dtype.kind == "f" else a.dtype
        assert numpy.array_equal(a.view(bits), b.view(bits)), name


def test_a_whole_run_is_the_sweep(whole, swept):
    opened = quelm.open_sweep(whole / "s")
    assert_same(opened, swept)
    assert list(opened["x_cm"].dims) == ["target_plane.plane_num_x", "eye_position.HG",
                                         "target_plane.plane_width", "i", "j"]
    assert opened["eye_position.HV"].dims == ("target_plane.plane_width",)
    # The first six frames' planes have no dots in columns 2 and 3.
    narrow = opened["x_cm"].sel({"target_plane.plane_num_x": 2})
    assert numpy.isnan(narrow.sel(i=[2, 3])).all() and numpy.isfinite(narrow.sel(i=[0, 1])).all()


@pytest.mark.parametrize("chunk_frames,chunks", [
    (1, ((1, 1), (1, 1, 1), (1, 1))),
    (5, ((1, 1), (2, 1), (2,))),  # blocks of 4 frames and of 2
    (12, ((2,), (3,), (2,))),
])
def test_in_dask_chunks_of_frames(whole, swept, chunk_frames, chunks):
    opened = quelm.open_sweep(str(whole / "s"), chunk_frames=chunk_frames)
    assert isinstance(opened["x_cm"].data, dask.array.Array)
    assert opened["x_cm"].chunks[:3] == chunks
    assert opened["epi_left_h"].chunks[:3] == chunks
    assert_same(opened.compute(), swept)


def test_shards_unmerged_and_merged(whole, shards, swept, tmp_path):
    assert_same(quelm.open_sweep(shards / "s"), swept)
    merged = tmp_path / "merged"
    shutil.copytree(shards, merged)
    r = render_tool(["--merge-tables", str(merged / "s")])
    assert r.returncode == 0, r.stderr.decode()
    assert (merged / "s-sweep.csv").read_bytes() == (whole / "s-sweep.csv").read_bytes()
    # The merged table stands for the shards' from now on.
    for k in (1, 2, 3):
        (merged / f"s-sweep-{k}-of-3.csv").unlink()
    assert_same(quelm.open_sweep(merged / "s"), swept)


def resealed(table):
    """A table with its rows' digest made again for the rows it now has."""
    end = table.index(b"\r\n")
    return table[:end - 64] + hashlib.sha256(table[end + 2:]).hexdigest().encode() + table[end:]


def another_run(tmp_path, *more, axes=AXES):
    return (draw(tmp_path / "other", *more, axes=axes) / "s-sweep-2-of-3.csv").read_bytes()


def other_settings(folder, tmp_path):
    (tmp_path / "other").mkdir()
    (folder / "s-sweep-2-of-3.csv").write_bytes(another_run(tmp_path, "--set", "eye_position.VV=4",
                                                            "--shard", "2/3"))


def other_axes(folder, tmp_path):
    (tmp_path / "other").mkdir()
    axes = AXES[:3] + ["eye_position.HG=0:30:3"] + AXES[4:]
    (folder / "s-sweep-2-of-3.csv").write_bytes(another_run(tmp_path, "--shard", "2/3", axes=axes))


def edit(folder, old, new, reseal=False):
    path = folder / "s-sweep-2-of-3.csv"
    table = path.read_bytes()
    assert old in table
    table = table.replace(old, new)
    path.write_bytes(resealed(table) if reseal else table)


def frames_of_shard_1(folder, _):
    first, second = (folder / "s-sweep-1-of-3.csv").read_bytes(), (folder / "s-sweep-2-of-3.csv").read_bytes()
    rows = second.index(b"\r\nframe") + 2
    (folder / "s-sweep-2-of-3.csv").write_bytes(resealed(second[:rows] + first[first.index(b"\r\nframe") + 2:]))


SHARD_2 = "s-sweep-2-of-3.csv"


@pytest.mark.parametrize("change,named,why,merge", [
    (other_settings, SHARD_2, "the settings differ", True),
    (other_axes, SHARD_2, "the axes (keys, from, to, count) differ", True),
    # Frame 5: 2 dots' columns, HG at 20, width 2 and HV 0.
    (lambda f, _: edit(f, b"\r\n5,2,20,2,0\r\n", b"\r\n5,2,20,2,1\r\n"), SHARD_2,
     "was changed after it was written", True),
    (lambda f, _: edit(f, b"\r\n5,2,20,2,0\r\n", b"\r\n5,2,20,2,1\r\n", reseal=True), SHARD_2,
     "lists '5,2,20,2,1' for frame 5, where its run's axes give '5,2,20,2,0'", True),
    (frames_of_shard_1, SHARD_2, "lists frames 1 to 4, where shard 2 of 3 of a run of 12 frames has frames 5 to 8",
     True),
    (lambda f, _: shutil.copy(f / "s-sweep-1-of-3.csv", f / SHARD_2), SHARD_2,
     "is the table of shard 1 of 3, where that of shard 2 of 3 was expected", True),
    (lambda f, _: (f / "s-sweep-3-of-3.csv").unlink(), "s-sweep-3-of-3.csv", "cannot read", True),
    (lambda f, _: (f / "s-0007-plane.csv").unlink(), "s-0007-plane.csv", "is missing", False),
], ids=["other settings", "other axes", "edited", "edited, digest made again", "another shard's frames",
        "renamed", "a shard missing", "a frame's table missing"])
def test_tables_that_do_not_fit_are_refused(shards, tmp_path, change, named, why, merge):
    folder = tmp_path / "shards"
    shutil.copytree(shards, folder)
    change(folder, tmp_path)
    with pytest.raises(quelm.SweepTableError) as caught:
        quelm.open_sweep(folder / "s")
    message = str(caught.value)
    assert f"'{folder / named}'" in message and why in message, message
    if merge:
        r = render_tool(["--merge-tables", str(folder / "s")])
        assert r.returncode == 2
        assert r.stderr.decode() == f"quelm-render: --merge-tables: {message}\n"
        assert not (folder / "s-sweep.csv").exists()


def test_neither_table_nor_shards(tmp_path):
    with pytest.raises(quelm.SweepTableError) as caught:
        quelm.open_sweep(tmp_path / "s")
    assert str(caught.value) == (f"there is neither '{tmp_path}/s-sweep.csv' nor a shard's table "
                                 f"'s-sweep-K-of-N.csv' in '{tmp_path}'")
