"""Grids of frames gathered into one xarray Dataset: in memory or in a Zarr store as they come, on
this machine's cores or on a Dask cluster's workers."""
from __future__ import annotations

import concurrent.futures
import functools
import hashlib
import itertools
import json
import mmap
import os
import queue
import shutil
import signal
import sys
import threading
import uuid
from typing import TYPE_CHECKING, Any, Mapping, Optional, Tuple, Union

import numpy

from . import _quelm, _result
from ._settings import Settings, SettingsError, _checked, _key, _name

if TYPE_CHECKING:
    import xarray


class ClusterError(RuntimeError):
    """The cluster a sweep ran on went away, or cannot draw frames."""


class StoreError(ValueError):
    """A store path that cannot take the sweep: it holds something else, or it cannot be written."""


def _axes(axes):
    """[(dimension, [(name, texts, values)], length)] in the order given; every value checked."""
    if not hasattr(axes, "items"):
        raise SettingsError("axes must map keys (or tuples of keys varied together) to their values")
    out = []
    seen = {}
    for names, values in axes.items():
        tied = isinstance(names, tuple)
        keys = list(names) if tied else [names]
        if not keys:
            raise SettingsError("an axis needs at least one key")
        columns = list(values) if tied else [values]
        if tied and len(columns) != len(keys):
            raise SettingsError(f"the keys {', '.join(map(str, keys))} vary together and need one sequence "
                                f"of values each; {len(columns)} were given")
        parts = []
        for key, column in zip(keys, columns):
            entry = _key(key)
            if _name(entry) in seen:
                raise SettingsError(f"{key} is swept twice (also as {seen[_name(entry)]})")
            seen[_name(entry)] = key
            try:
                column = list(column)
            except TypeError:
                raise SettingsError(f"the values of {key} must be a sequence, not {column!r}") from None
            if not column:
                raise SettingsError(f"the axis {key} has no values")
            texts = [_checked(key, v) for v in column]
            parts.append((key, texts, column))
        lengths = {len(p[2]) for p in parts}
        if len(lengths) > 1:
            counts = ", ".join(f"{p[0]} has {len(p[2])}" for p in parts)
            raise SettingsError(f"the keys varied together need as many values each: {counts}")
        out.append((keys[0], parts, len(parts[0][2])))
    if not out:
        raise SettingsError("a sweep needs at least one axis")
    return out


def _indices(axes):
    """Each frame's index on every axis, the first axis varying slowest."""
    return list(itertools.product(*(range(length) for _, _, length in axes)))


def _frame(base, axes, index):
    """A frame's settings: the base with the frame's value of every axis, assigned as Settings
    assigns one (a button of a pair selected clears the other); a frame that selects both buttons
    of a pair is refused, as --set refuses it."""
    document = Settings(base)
    selected = {}
    for (_, parts, _), k in zip(axes, index):
        for key, texts, _ in parts:
            section, name, text = texts[k]
            document._document.set_value(section, name, text.encode("utf-8"))
            partner = _quelm.partner(f"{section}.{name}")
            if partner is not None and _quelm.read_integer(text) == 1:
                other = _name(_key(partner))
                if other in selected:
                    raise SettingsError(f"{key} and {selected[other]} are buttons of one pair and cannot both be "
                                        f"1 in one frame")
                selected[f"{section}.{name}"] = key
                other_section, other_key, _, _ = _key(partner)
                document._document.set_value(other_section, other_key, b"0")
    return document.to_bytes()


def _label(axes, index, number, count):
    values = ", ".join(f"{key}={values[i]!r}" for (_, parts, _), i in zip(axes, index) for key, _, values in parts)
    return f"frame {number} of {count} ({values})"


_SHARED = set(_result.PLANE_COLUMNS) & set(_result.EPIPOLAR_COLUMNS)


def _variables(columns, prefix):
    """(variable, column) of a table's value columns; a column of both tables is named by its table."""
    return [(prefix + c if c in _SHARED else c, c) for c in columns[2:]]


PLANE_VARIABLES = _variables(_result.PLANE_COLUMNS, "plane_")
EPIPOLAR_VARIABLES = _variables(_result.EPIPOLAR_COLUMNS, "epipolar_")


class _Layout:
    """The Dataset's shape, known before the first frame: the axes, and the whole ranges of the
    indices over every frame (the largest plane, the most epipolar planes)."""

    def __init__(self, dims, lengths, across, down, planes, samples):
        self.dims = list(dims)
        self.lengths = list(lengths)
        self.across, self.down, self.planes, self.samples = across, down, planes, samples

    @classmethod
    def of(cls, axes, ranges):
        across = max(r[0] for r in ranges)
        down = max(r[1] for r in ranges)
        planes = max(r[2] for r in ranges)
        samples = max(r[3] for r in ranges)
        return cls([d for d, _, _ in axes], [n for _, _, n in axes], across, down, planes, samples)

    def description(self):
        return {"dims": self.dims, "lengths": self.lengths, "across": self.across, "down": self.down,
                "planes": self.planes, "samples": self.samples}

    @classmethod
    def described(cls, d):
        return cls(d["dims"], d["lengths"], d["across"], d["down"], d["planes"], d["samples"])

    def plane_shape(self):
        return (self.across, self.down)

    def epipolar_shape(self):
        return (max(2 * self.planes + 1, 0), 2 * self.samples + 1)

    def coordinates(self):
        return {"i": numpy.arange(self.across, dtype=numpy.int64), "j": numpy.arange(self.down, dtype=numpy.int64),
                "plane": numpy.arange(-self.planes, self.planes + 1, dtype=numpy.int64),
                "sample": numpy.arange(-self.samples, self.samples + 1, dtype=numpy.int64)}


def _draw_into(settings, label, display_size, eyes_size, ranges, layout, plane, epipolar):
    """Draws a frame with its rows put straight into the 2-D arrays `plane` and `epipolar`
    ({variable: array}, of the layout's shapes); places the frame has no row for are NaN."""
    across, down = ranges[0], ranges[1]
    columns = {column: plane[variable][:across, :down] for variable, column in PLANE_VARIABLES}
    epi = ({column: epipolar[variable] for variable, column in EPIPOLAR_VARIABLES}, layout.planes, layout.samples)
    status, message, display, eyes, placed, misfit, _, epi_misfit, _ = _quelm.draw(
        settings, display_size, eyes_size, export=True, plane=columns, epipolar=epi)
    if status == _result._FAILED:
        raise _result.ConversionError(f"{label}: {message}", display, eyes)
    if status == _result._REFUSED:
        raise _result.RenderError(f"{label}: {message}")
    _result._check_placed("plane", placed, misfit, across * down)
    if epi_misfit:
        raise RuntimeError(f"{label}: the frame's epipolar rows fall outside the sweep's planes")
    for variable, _ in PLANE_VARIABLES:
        grid = plane[variable]
        if not placed:
            grid[:, :] = numpy.nan
        else:
            grid[across:, :] = numpy.nan
            grid[:across, down:] = numpy.nan


def _mapped(shape):
    """An array of float64 in pages of its own, given back to the system whole when it goes. A
    sweep's frames are made on some threads and written and let go on others, and the heaps of
    those threads would keep what they are given back, frame after frame."""
    count = int(numpy.prod(shape))
    pages = mmap.mmap(-1, max(8 * count, 1))
    return numpy.frombuffer(pages, dtype=numpy.float64, count=count).reshape(shape)


def _new_plane(layout):
    return {v: _mapped(layout.plane_shape()) for v, _ in PLANE_VARIABLES}


def _new_epipolar(layout):
    out = {v: _mapped(layout.epipolar_shape()) for v, _ in EPIPOLAR_VARIABLES}
    for a in out.values():
        a.fill(numpy.nan)
    return out


def frame_arrays(settings, label, display_size, eyes_size, ranges, described):
    """One frame's variables as 2-D arrays ({variable: array}); what a cluster's task runs when the
    Dataset is gathered in the client's memory."""
    layout = _Layout.described(described)
    plane, epipolar = _new_plane(layout), _new_epipolar(layout)
    _draw_into(settings, label, display_size, eyes_size, ranges, layout, plane, epipolar)
    return {**plane, **epipolar}


class _Memory:
    """The Dataset's variables in this process's memory, filled frame by frame in place."""

    def __init__(self, layout):
        self.layout = layout
        self.plane = {v: numpy.full(layout.lengths + list(layout.plane_shape()), numpy.nan)
                      for v, _ in PLANE_VARIABLES}
        self.epipolar = {v: numpy.full(layout.lengths + list(layout.epipolar_shape()), numpy.nan)
                         for v, _ in EPIPOLAR_VARIABLES}

    def done(self):
        return set()

    def draw(self, index, settings, label, display_size, eyes_size, ranges):
        """Draws the frame into its place; nothing is left to write."""
        plane = {v: a[index] for v, a in self.plane.items()}
        epipolar = {v: a[index] for v, a in self.epipolar.items()}
        _draw_into(settings, label, display_size, eyes_size, ranges, self.layout, plane, epipolar)
        return None

    def put(self, index, arrays):
        for v, a in itertools.chain(self.plane.items(), self.epipolar.items()):
            a[index] = arrays[v]

    def mark(self, index):
        pass

    # Memory a frame takes beside the drawing's own while it is drawn or written.
    frame_arrays = 0

    def dataset(self, coords):
        import xarray

        variables = {}
        for table, dims in ((self.plane, ["i", "j"]), (self.epipolar, ["plane", "sample"])):
            for v, a in table.items():
                variables[v] = (self.layout.dims + dims, a)
        return xarray.Dataset(variables, coords=coords)


_DONE_FOLDER = ".quelm-frames-done"


def _identity(base, axes, display_size, eyes_size):
    """A digest of everything a sweep's frames come from."""
    h = hashlib.sha256()
    h.update(base)
    h.update(json.dumps([[d, [[k, [list(t) for t in texts]] for k, texts, _ in parts]] for d, parts, _ in axes]
                        ).encode())
    h.update(repr((display_size, eyes_size)).encode())
    return h.hexdigest()


# Blosc with LZ4 on the values' shuffled bytes, zarr's own default: about half the bytes of a
# frame's variables, fast to write and to read.
_CHUNK_CODEC = {"cname": "lz4", "clevel": 5, "shuffle": 1, "blocksize": 0}


def _chunk_codec():
    import numcodecs

    return numcodecs.Blosc(**_CHUNK_CODEC)


class _ChunkWriter:
    """Writes a frame's chunk of one of the store's arrays, whole: compressed by the module with the
    array's own Blosc parameters, as numcodecs' codec compresses it, and given to the store as those
    bytes. numcodecs would take every writing thread two buffers of the chunk's size, which its
    heap keeps: the memory of a sweep would not stay within three frames' arrays."""

    def __init__(self, array, path):
        self.array = array
        config = array.compressor.get_config() if array.compressor is not None else {}
        if config.get("id") != "blosc":
            raise StoreError(f"the store '{path}' holds {array.path} compressed otherwise than with Blosc")
        self.codec = {k: config[k] for k in _CHUNK_CODEC}
        described = json.loads(array.store[f"{array.path}/.zarray"])
        self.separator = described.get("dimension_separator") or "."

    def write(self, index, values):
        chunk = _quelm.compressed_chunk(numpy.ascontiguousarray(values), **self.codec)
        # The chunk's key, as the store's format names it: its place on every axis, the frame's
        # own on the axes of the sweep and the only one on the others.
        place = tuple(index) + (0,) * (self.array.ndim - len(index))
        self.array.chunk_store[f"{self.array.path}/{self.separator.join(map(str, place))}"] = chunk


class _Store:
    """The Dataset's variables in a Zarr store on disk, one chunk a frame, each frame written as it
    comes; a frame counts as written once its mark is in the store's folder of finished frames, so
    that an interrupted sweep leaves a store whole up to its last finished frame, and the same
    sweep started again draws only the frames it lacks."""

    def __init__(self, path, layout):
        import zarr

        self.path = os.fspath(path)
        self.layout = layout
        self.group = zarr.open_group(self.path, mode="r+")
        self.arrays = {v: self.group[v] for v, _ in PLANE_VARIABLES + EPIPOLAR_VARIABLES}
        self.chunks = {v: _ChunkWriter(a, self.path) for v, a in self.arrays.items()}
        self.marks = os.path.join(self.path, _DONE_FOLDER)

    @classmethod
    def create(cls, path, layout, identity, coords):
        """The store of this sweep at `path`: a new one, or one this same sweep began."""
        import zarr

        path = os.fspath(path)
        if os.path.lexists(path):
            try:
                group = zarr.open_group(path, mode="r")
                found = group.attrs.get("quelm_sweep", {}).get("identity")
            except Exception:  # noqa: BLE001 - anything that is no Zarr group is not this sweep's store
                found = None
            if found != identity:
                raise StoreError(f"'{path}' exists and is not a store of this sweep; give a new path or remove it")
            return cls(path, layout)
        # The store is made whole in a folder beside its place and then put there, so that an
        # interruption leaves either no store or one the same sweep completes.
        # Its name is known before the folder is made, so that an interruption at any moment
        # leaves nothing of it behind.
        making = os.path.join(os.path.dirname(os.path.abspath(path)),
                              f".{os.path.basename(path)}.{uuid.uuid4().hex[:12]}")
        try:
            os.mkdir(making)
            group = zarr.open_group(making, mode="w")
            frame_chunks = [1] * len(layout.lengths)
            for table, dims, shape in ((PLANE_VARIABLES, ["i", "j"], layout.plane_shape()),
                                       (EPIPOLAR_VARIABLES, ["plane", "sample"], layout.epipolar_shape())):
                for v, _ in table:
                    a = group.create(v, shape=layout.lengths + list(shape), chunks=frame_chunks + list(shape),
                                     dtype="<f8", fill_value=numpy.nan, compressor=_chunk_codec())
                    a.attrs["_ARRAY_DIMENSIONS"] = layout.dims + dims
            for name, (dims, values) in coords.items():
                values = numpy.asarray(values)
                if values.dtype == object:
                    values = values.astype(str)
                a = group.create(name, shape=values.shape, dtype=values.dtype, chunks=values.shape or None,
                                 fill_value=None)
                a[...] = values
                a.attrs["_ARRAY_DIMENSIONS"] = [dims] if isinstance(dims, str) else list(dims)
            os.mkdir(os.path.join(making, _DONE_FOLDER))
            group.attrs["quelm_sweep"] = {"identity": identity, "layout": layout.description()}
            # Readers find every array's description in one file; a frame's chunks change none.
            zarr.consolidate_metadata(making)
            os.rename(making, path)
        except BaseException as e:
            shutil.rmtree(making, ignore_errors=True)  # nothing, if it was never made
            if isinstance(e, OSError):
                raise StoreError(f"cannot write the store '{path}': {e.strerror or e}") from e
            raise
        return cls(path, layout)

    def _mark(self, index):
        return os.path.join(self.marks, "-".join(map(str, index)))

    def done(self):
        try:
            names = os.listdir(self.marks)
        except OSError:
            return set()
        return {tuple(int(k) for k in n.split("-")) for n in names if not n.startswith(".")}

    def draw(self, index, settings, label, display_size, eyes_size, ranges):
        """Draws the frame; gives its writes, one a variable, each (its bytes, a call that writes its
        chunk)."""
        arrays = {**_new_plane(self.layout), **_new_epipolar(self.layout)}
        _draw_into(settings, label, display_size, eyes_size, ranges, self.layout,
                   {v: arrays[v] for v, _ in PLANE_VARIABLES}, {v: arrays[v] for v, _ in EPIPOLAR_VARIABLES})
        return [(arrays[v].nbytes, functools.partial(self._write, index, v, arrays.pop(v))) for v in list(arrays)]

    def _write(self, index, variable, values):
        try:
            self.chunks[variable].write(index, values)
        except OSError as e:
            raise StoreError(f"cannot write frame {index} into the store '{self.path}': {e.strerror or e}") from e

    def mark(self, index):
        """The frame is whole in the store: its mark is made last, and a frame without one is drawn
        again."""
        try:
            with open(self._mark(index), "x"):
                pass
        except FileExistsError:
            pass
        except OSError as e:
            raise StoreError(f"cannot write frame {index} into the store '{self.path}': {e.strerror or e}") from e

    @property
    def frame_arrays(self):
        return _frame_bytes(self.layout)

    def finish(self):
        import zarr

        self.group.attrs["quelm_complete"] = True
        zarr.consolidate_metadata(self.path)

    def dataset(self, coords):
        import xarray

        ds = xarray.open_zarr(self.path, consolidated=True)
        # The store's own marks are not the sweep's.
        ds.attrs.clear()
        return ds


def store_frame(path, index, settings, label, display_size, eyes_size, ranges):
    """Draws one frame into the store at `path` and gives its index; what a cluster's task runs
    when the sweep goes into a store."""
    import zarr

    described = zarr.open_group(os.fspath(path), mode="r").attrs["quelm_sweep"]["layout"]
    store = _Store(path, _Layout.described(described))
    index = tuple(index)
    for _, write in store.draw(index, settings, label, display_size, eyes_size, ranges):
        write()
    store.mark(index)
    return index


def _shown():
    """Whether a progress bar can be seen: on a terminal, or in a notebook."""
    if "ipykernel" in sys.modules:
        return True
    try:
        return sys.stderr is not None and sys.stderr.isatty()
    except (AttributeError, ValueError):
        return False


# A short sweep ends before its bar would show, seconds.
_BAR_DELAY = 0.5


class _NoBar:
    def update(self, n=1):
        pass

    def close(self):
        pass


def _bar(total, progress):
    if not progress or not _shown():
        return _NoBar()
    from tqdm.auto import tqdm

    return tqdm(total=total, desc="quelm.sweep", unit="frame", delay=_BAR_DELAY)


def _frame_bytes(layout):
    """A frame's variables' memory."""
    return 8 * (len(PLANE_VARIABLES) * layout.across * layout.down
                + len(EPIPOLAR_VARIABLES) * max(2 * layout.planes + 1, 0) * (2 * layout.samples + 1))


# What drawing a plane's dot takes in the program's core beside the frame's variables: its place
# in space and in pixels, its angles and its primitives in the pictures' lists, in bytes.
_DRAWING_BYTES_PER_DOT = 160
# Threads that write a store's chunks, which the disk's writing keeps busy: four write a frame's
# variables in about half the time the next frame takes to draw.
_WRITERS = 4
# Frames drawn while earlier ones are still being written.
_AHEAD = 1
# A frame is drawn while the earlier frames' chunks still to write hold at most this part of the
# frames' arrays drawn at once: a frame's rows come after the first quarter or so of its drawing,
# by when the writers have written those, so that the arrays of no more than about one frame
# beyond those drawn take memory at once.
_UNWRITTEN = 0.5
# The memory the frames being drawn and written may take together.
_BUDGET = 256 << 20


def _in_flight(target, cores):
    """Frames drawn at once here: every core busy, within the budget of memory, one at least (a
    frame of many dots keeps every core busy on its own)."""
    layout = target.layout
    frame = target.frame_arrays + _DRAWING_BYTES_PER_DOT * layout.across * layout.down
    return max(1, min(cores, _BUDGET // max(frame, 1)))


def _cores():
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


class _Threads:
    """Threads that take calls from one queue and give their outcomes on another, which may be
    shared with other threads."""

    def __init__(self, count, outcomes=None):
        self.calls = queue.SimpleQueue()
        self.outcomes = outcomes if outcomes is not None else queue.SimpleQueue()
        self.threads = [threading.Thread(target=self._serve, name="quelm.sweep", daemon=True) for _ in range(count)]
        for t in self.threads:
            t.start()

    def _serve(self):
        while True:
            item = self.calls.get()
            if item is None:
                return
            key, call = item
            # The call's arguments (a frame's arrays) go with it, not with the thread's next wait.
            del item
            try:
                outcome = (key, call(), None)
            except BaseException as e:  # noqa: B902 - the waiting thread decides
                outcome = (key, None, e)
            del call
            self.outcomes.put(outcome)
            del outcome

    def close(self):
        for _ in self.threads:
            self.calls.put(None)
        for t in self.threads:
            t.join()


def _start_uninterrupted(thread):
    """Starts THREAD with the process's signals held back until it runs: an interruption that
    Python raised inside Thread.start() would leave the thread started but its start unfinished
    (its lock released twice), and the sweep running on behind the caller's back. A signal that
    comes meanwhile is raised once the thread stands, where the caller waits for it."""
    if threading.current_thread() is not threading.main_thread():
        thread.start()  # Python raises a signal's exception in the main thread alone
        return
    held = signal.pthread_sigmask(signal.SIG_BLOCK, signal.valid_signals())
    try:
        thread.start()
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, held)


def _run_here(target, todo, frames, display_size, eyes_size, bar):
    """The frames on this machine's cores, handed out in the grid's order: a few drawn at once, and
    each drawn frame's variables written into the store on other threads while the next frames are
    drawn, at most one frame's more than are drawn, whose chunks are written half before the next
    frame starts. A frame that fails stops the sweep once the frames under way are done, and the
    first failing frame in the grid's order is the one reported; an interruption lets the frames
    under way finish (and be written) and starts no other.

    The frames are handed out by a thread of their own: a Ctrl-C, which Python raises in this
    thread wherever it is, must never fall between a frame's hand-out and its count."""
    at_once = _in_flight(target, _cores())
    stop = threading.Event()
    failed = {}

    def hand_out():
        # Frames are drawn on threads of their own, so that the memory each drawing thread keeps
        # for its next frame is at_once frames' alone; the writes go to the others.
        outcomes = queue.SimpleQueue()
        drawers, writers = _Threads(at_once, outcomes), _Threads(_WRITERS, outcomes)
        waiting = iter(todo)
        drawing = 0
        writing = {}  # index: the writes of its variables not yet done
        unwritten = 0  # the bytes of those writes
        most_unwritten = _UNWRITTEN * at_once * target.frame_arrays
        outstanding = 0
        try:
            while True:
                while (drawing < at_once and drawing + len(writing) < at_once + _AHEAD
                       and unwritten <= most_unwritten and not failed and not stop.is_set()):
                    index = next(waiting, None)
                    if index is None:
                        break
                    settings, label, ranges = frames[index]
                    drawers.calls.put((("draw", index, 0), functools.partial(
                        target.draw, index, settings, label, display_size, eyes_size, ranges)))
                    drawing += 1
                    outstanding += 1
                if not outstanding:
                    break
                (kind, index, size), result, error = outcomes.get()
                outstanding -= 1
                if kind == "draw":
                    drawing -= 1
                    if error is not None:
                        failed[index] = error
                        continue
                    writes = [] if stop.is_set() else (result or [])
                    writing[index] = len(writes)
                    for k in range(len(writes)):
                        size, write = writes[k]
                        writers.calls.put((("write", index, size), write))
                        unwritten += size
                        outstanding += 1
                    write = None
                    # The frame's arrays are the writes' alone, let go as each is written.
                    result = writes = None
                else:
                    writing[index] -= 1
                    unwritten -= size
                    if error is not None:
                        failed.setdefault(index, error)
                if writing[index] == 0:
                    del writing[index]
                    if index not in failed and not stop.is_set():
                        target.mark(index)
                        bar.update(1)
        except BaseException as e:  # noqa: B902 - a fault of the hand-out itself, reported as the sweep's
            failed.setdefault((), e)
        finally:
            drawers.close()
            writers.close()

    handing = threading.Thread(target=hand_out, name="quelm.sweep", daemon=True)
    interrupted = None
    try:
        _start_uninterrupted(handing)
    except BaseException as e:  # noqa: B902 - raised as the mask is lifted: the thread stands
        interrupted = e
        stop.set()
    while handing.is_alive():
        try:
            handing.join()
        except BaseException as e:  # noqa: B902 - the frames under way are finished first
            interrupted = interrupted or e
            stop.set()
    if interrupted is not None:
        raise interrupted
    if failed:
        raise failed[min(failed)]


def _check_workers(client):
    """Every worker can draw frames: one that lacks the module is named at once."""
    def probe():
        import importlib

        try:
            importlib.import_module("quelm._quelm")
        except Exception as e:  # noqa: BLE001 - what the worker could not import is the message
            return f"{type(e).__name__}: {e}"
        return None

    problems = {w: p for w, p in client.run(probe).items() if p}
    if problems:
        named = "; ".join(f"{w}: {p}" for w, p in sorted(problems.items()))
        raise ClusterError(f"Dask workers cannot import quelm: {named}")


def _run_on(client, target, todo, frames, display_size, eyes_size, bar):
    """The frames on the cluster's workers. Into a store, each worker writes its frames itself and
    the client hears only of their ends; otherwise the frames' arrays come back to the client."""
    import concurrent.futures as cf

    from distributed import as_completed
    from distributed.comm.core import CommClosedError

    address = getattr(client.scheduler, "address", None) or "(no address)"
    _check_workers(client)
    futures = []
    index_of = {}
    try:
        for index in todo:
            settings, label, ranges = frames[index]
            if isinstance(target, _Store):
                f = client.submit(store_frame, target.path, index, settings, label, display_size, eyes_size,
                                  ranges, pure=False)
            else:
                f = client.submit(frame_arrays, settings, label, display_size, eyes_size, ranges,
                                  target.layout.description(), pure=False)
            index_of[f.key] = index
            futures.append(f)
        for f in as_completed(futures, loop=client.loop):
            result = f.result()
            if not isinstance(target, _Store):
                target.put(index_of[f.key], result)
            f.release()
            bar.update(1)
    except (cf.CancelledError, CommClosedError, OSError, TimeoutError) as e:
        # A closed connection to the scheduler is the cluster gone, also before the client has
        # noticed; the others are when the client is no longer running.
        if client.status == "running" and not isinstance(e, CommClosedError):
            raise
        raise ClusterError(f"the Dask scheduler at {address} went away during the sweep "
                           f"(the client is {client.status}: {type(e).__name__})") from e
    except BaseException:
        # An interrupted sweep takes its frames back from the cluster.
        if client.status == "running":
            try:
                client.cancel(futures)
            except Exception:  # noqa: BLE001 - the interruption is what the caller sees
                pass
        raise


def sweep(settings: "_result.SettingsLike" = None, axes: Optional[Mapping[Any, Any]] = None,
          display_size: Optional[Tuple[int, int]] = None, eyes_size: Tuple[int, int] = (300, 160),
          client: Any = None, store: Union[str, "os.PathLike[str]", None] = None,
          progress: bool = True) -> "xarray.Dataset":
    """Draws a grid of frames and gathers their export rows into an xarray Dataset.

    Parameters
    ----------
    settings : quelm.Settings, bytes, str or os.PathLike, optional
        The settings every frame starts from: a Settings, a settings file's bytes or its path;
        by default every key at its default.
    axes : dict
        Each key ("SECTION.KEY") mapped to its values, an axis of the grid; the first axis varies
        slowest. A tuple of keys maps to one sequence of values per key, varied together as
        quelm-render's --sweep varies its keys. Every value is checked as --set checks it.
    display_size : (int, int), optional
        The display's picture in pixels; by default the size the settings give the display.
    eyes_size : (int, int)
        The eye view's picture in pixels.
    client : distributed.Client, optional
        Draws the frames on the cluster's workers instead of this machine's cores.
    store : str or os.PathLike, optional
        A Zarr store the frames are written into as they come, with memory bounded to a few
        frames; the Dataset returned is then opened lazily from it. A store this same sweep began
        (and was interrupted in) is completed; any other existing path is refused.
    progress : bool
        A progress bar on a terminal or in a notebook; False shows none.

    Returns
    -------
    xarray.Dataset
        One dimension per axis, named by its key as given (by the first key of a tuple), with the
        values as coordinates; the plane's columns on ``i`` and ``j`` (the dots across and down),
        the epipolar ones on ``plane`` and ``sample``, over the whole ranges of every frame, NaN
        where a frame has no such dot or sample. A column of both tables is named ``plane_...``
        and ``epipolar_...``.

    Raises
    ------
    SettingsError
        An axis or a value refused, before any frame is drawn.
    ConversionError
        A frame's settings stop its repaint; the message names the frame.
    StoreError
        The store's path holds something else, or the store cannot be written.
    ClusterError
        The cluster's workers cannot import quelm, or its scheduler went away.
    """
    base = _result._settings_bytes(settings)
    display_size, eyes_size = _result._sizes(display_size, eyes_size)
    axes = _axes(axes if axes is not None else {})
    indices = _indices(axes)
    frames = {}
    for number, index in enumerate(indices, start=1):
        data = _frame(base, axes, index)
        frames[index] = (data, _label(axes, index, number, len(indices)), tuple(_quelm.index_ranges(data)))
    layout = _Layout.of(axes, [f[2] for f in frames.values()])
    coords = {key: (dimension, values) for dimension, parts, _ in axes for key, _, values in parts}
    if store is None:
        target = _Memory(layout)
    else:
        target = _Store.create(store, layout, _identity(base, axes, display_size, eyes_size),
                               {**coords, **{k: (k, v) for k, v in layout.coordinates().items()}})
    todo = [index for index in indices if index not in target.done()]
    bar = _bar(len(indices), progress)
    bar.update(len(indices) - len(todo))
    try:
        if client is None:
            _run_here(target, todo, frames, display_size, eyes_size, bar)
        else:
            _run_on(client, target, todo, frames, display_size, eyes_size, bar)
    finally:
        bar.close()
        _quelm.give_back_memory()
    if store is not None:
        target.finish()
        return target.dataset(None)
    all_coords = {key: (dimension, numpy.asarray(values)) for key, (dimension, values) in coords.items()}
    all_coords.update(layout.coordinates())
    return target.dataset(all_coords)
