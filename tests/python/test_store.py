"""quelm.sweep into a Zarr store: the Dataset read lazily from the store equals the one gathered in
memory; the store's shape stands before the first frame; a store of another sweep, or anything
else at the path, is refused; an interrupted sweep leaves a store whole up to its last finished
frame and nothing in TMPDIR, and the same sweep run again completes it; a frame is drawn while at
most half of the chunks before it are still to be written."""
import os
import random
import signal
import threading

import numpy
import pytest
import xarray
import zarr

import quelm
from quelm import _quelm, _sweep

SIZE = (160, 120)
AXES = {"eye_position.HG": [0, 6, 12, 18], "target_plane.plane_num_x": [3, 5]}


def base():
    s = quelm.Settings()
    s["target_plane.plane_num_y"] = 4
    return s


@pytest.fixture(scope="module")
def in_memory():
    return quelm.sweep(base(), AXES, display_size=SIZE, progress=False)


def test_the_store_holds_the_sweep_gathered_in_memory(tmp_path, in_memory):
    ds = quelm.sweep(base(), AXES, display_size=SIZE, store=tmp_path / "s.zarr", progress=False)
    assert ds["x_cm"].chunks is not None  # read from the store as it is needed
    xarray.testing.assert_identical(ds.load(), in_memory)
    # The whole range of the plane's dots over every frame, NaN where a frame has fewer.
    assert ds.sizes["i"] == 5 and ds.sizes["j"] == 4
    assert numpy.isnan(ds["x_cm"].isel({"target_plane.plane_num_x": 0}).sel(i=4)).all()
    # One chunk a frame.
    assert zarr.open_group(str(tmp_path / "s.zarr"))["x_cm"].chunks == (1, 1, 5, 4)


@pytest.mark.parametrize("kind", ["folder", "file", "other sweep"])
def test_a_path_that_holds_something_else_is_refused(tmp_path, kind):
    path = tmp_path / "s.zarr"
    if kind == "folder":
        path.mkdir()
        (path / "notes.txt").write_text("mine")
    elif kind == "file":
        path.write_bytes(b"not a store")
    else:
        quelm.sweep(base(), {"eye_position.HG": [0, 1]}, display_size=SIZE, store=path, progress=False)
    before = sorted(p.name for p in tmp_path.rglob("*"))
    with pytest.raises(quelm.StoreError, match="s.zarr' exists and is not a store of this sweep"):
        quelm.sweep(base(), AXES, display_size=SIZE, store=path, progress=False)
    assert sorted(p.name for p in tmp_path.rglob("*")) == before


def test_a_store_that_cannot_be_written_is_named(tmp_path):
    blocker = tmp_path / "file"
    blocker.write_bytes(b"")
    with pytest.raises(quelm.StoreError, match="cannot write the store"):
        quelm.sweep(base(), AXES, display_size=SIZE, store=blocker / "s.zarr", progress=False)


def _finished(path):
    folder = os.path.join(path, ".quelm-frames-done")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else None


# An interruption inside the standard library's own walk of a folder leaves its iterator to the
# collector, which says so.
@pytest.mark.filterwarnings("ignore::pytest.PytestUnraisableExceptionWarning")
def test_interrupted_at_random_moments(tmp_path, monkeypatch, in_memory):
    temporary = tmp_path / "tmp"
    temporary.mkdir()
    monkeypatch.setenv("TMPDIR", str(temporary))
    import tempfile
    monkeypatch.setattr(tempfile, "tempdir", None)  # TMPDIR as the environment now has it
    # How long a whole sweep takes here, so that the moments fall inside it.
    import time
    start = time.perf_counter()
    quelm.sweep(base(), AXES, display_size=SIZE, store=tmp_path / "whole.zarr", progress=False)
    span = time.perf_counter() - start
    armed = {"on": False}

    def interrupt(signum, frame):
        if armed["on"]:
            raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, interrupt)
    chance = random.Random(26)
    interrupted = 0
    try:
        for k in range(50):
            path = tmp_path / f"s{k}.zarr"
            armed["on"] = True
            signal.setitimer(signal.ITIMER_REAL, chance.uniform(0, span))
            try:
                quelm.sweep(base(), AXES, display_size=SIZE, store=path, progress=False)
            except KeyboardInterrupt:
                interrupted += 1
            finally:
                armed["on"] = False
                signal.setitimer(signal.ITIMER_REAL, 0)
            assert os.listdir(temporary) == []
            # Either no store, or one whose finished frames are those of the sweep; running the
            # sweep again completes it.
            assert sorted(p.name for p in tmp_path.iterdir() if p.name.startswith(f".s{k}.")) == []
            if path.exists():
                partial = xarray.open_zarr(path, consolidated=True)
                for mark in _finished(path):
                    a, b = (int(v) for v in mark.split("-"))
                    frame = {"eye_position.HG": a, "target_plane.plane_num_x": b}
                    xarray.testing.assert_equal(partial.isel(frame)["x_cm"].load(), in_memory.isel(frame)["x_cm"])
            done = quelm.sweep(base(), AXES, display_size=SIZE, store=path, progress=False)
            xarray.testing.assert_identical(done.load(), in_memory)
    finally:
        signal.signal(signal.SIGALRM, previous)
    assert interrupted > 0


def test_the_shape_stands_before_the_first_frame(tmp_path, monkeypatch):
    def stop(*args, **kwargs):
        raise KeyboardInterrupt

    monkeypatch.setattr(_quelm, "draw", stop)
    path = tmp_path / "s.zarr"
    with pytest.raises(KeyboardInterrupt):
        quelm.sweep(base(), AXES, display_size=SIZE, store=path, progress=False)
    group = zarr.open_group(str(path), mode="r")
    assert group["x_cm"].shape == (4, 2, 5, 4)
    assert group["epi_left_h"].shape[:2] == (4, 2)
    assert _finished(path) == []


def test_a_frame_starts_once_half_the_chunks_before_it_are_written(tmp_path, monkeypatch):
    monkeypatch.setattr(_sweep, "_BUDGET", 1)  # one frame drawn at a time, as of a million dots
    lock = threading.Lock()
    unwritten = []  # the bytes still to write as each frame starts
    counts = {"drawn": 0, "written": 0}
    draw, write = _sweep._Store.draw, _sweep._Store._write

    def drawing(self, *args):
        with lock:
            unwritten.append(counts["drawn"] - counts["written"])
        writes = draw(self, *args)
        with lock:
            counts["drawn"] += sum(size for size, _ in writes)
        return writes

    def writing(self, index, variable, values):
        write(self, index, variable, values)
        with lock:
            counts["written"] += values.nbytes

    monkeypatch.setattr(_sweep._Store, "draw", drawing)
    monkeypatch.setattr(_sweep._Store, "_write", writing)
    quelm.sweep(base(), AXES, display_size=SIZE, store=tmp_path / "s.zarr", progress=False)
    group = zarr.open_group(str(tmp_path / "s.zarr"), mode="r")
    frame = sum(8 * numpy.prod(group[v].chunks) for v, _ in _sweep.PLANE_VARIABLES + _sweep.EPIPOLAR_VARIABLES)
    assert len(unwritten) == 8 and unwritten[0] == 0
    assert max(unwritten) <= frame / 2
