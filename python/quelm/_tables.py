"""A run of quelm-render read back from its files: the sweep's table (merged, drawn whole, or its
shards'), checked as --merge-tables checks it, and the frames' --csv tables as one xarray Dataset
of the layout quelm.sweep gives."""
from __future__ import annotations

import functools
import io
import itertools
import os
import uuid
from typing import TYPE_CHECKING, Optional, Union

import numpy

from . import _quelm

if TYPE_CHECKING:
    import xarray

PLANE_COLUMNS = list(_quelm.PLANE_COLUMNS)
EPIPOLAR_COLUMNS = list(_quelm.EPIPOLAR_COLUMNS)

# A run whose frames' values take at most this much memory is read when it is opened; a larger one
# in chunks of frames of about _CHUNK_BYTES each, when its values are asked for.
_EAGER_BYTES = 256 << 20
_CHUNK_BYTES = 64 << 20


class SweepTableError(ValueError):
    """A table of a run that cannot be read as that run's: one of another run, one changed after it
    was written, a shard's missing, or a frame's --csv table missing or not one."""


def _frame_path(base, frame, frames, which):
    return f"{base}{_quelm.frame_suffix(frame, frames)}-{which}.csv"


def _frame_table(path, columns, usecols=None):
    """One frame's --csv table as a float64 matrix, every number as written (the file has the
    fewest digits that read back as the same double)."""
    try:
        with open(path, "rb") as f:
            header = f.readline()
            rows = f.read()
    except FileNotFoundError:
        raise SweepTableError(f"'{path}' is missing: the frames' tables are those quelm-render writes "
                              f"with --csv BASE") from None
    if header != (",".join(columns) + "\r\n").encode():
        raise SweepTableError(f"'{path}' is not a frame's --csv table: its header is not "
                              f"'{','.join(columns)}'")
    width = len(columns) if usecols is None else len(usecols)
    if not rows:
        return numpy.empty((0, width))
    try:
        return numpy.loadtxt(io.StringIO(rows.decode("ascii")), delimiter=",", dtype=numpy.float64, ndmin=2,
                             usecols=usecols)
    except ValueError as e:
        raise SweepTableError(f"'{path}' is not a frame's --csv table: {e}") from None


def _place(matrices, firsts, seconds, path_of):
    """Frames' rows (the first two columns the dot's or sample's indices) as one array: frame, first
    index, second index, column; NaN where a frame has no such row."""
    data = numpy.full((len(matrices), len(firsts), len(seconds), matrices[0].shape[1] - 2), numpy.nan)
    for f, m in enumerate(matrices):
        a = numpy.searchsorted(firsts, m[:, 0])
        b = numpy.searchsorted(seconds, m[:, 1])
        inside = (a < len(firsts)) & (b < len(seconds))
        if not (inside.all() and (firsts[a] == m[:, 0]).all() and (seconds[b] == m[:, 1]).all()):
            raise SweepTableError(f"'{path_of(f)}' has changed since the run was opened")
        data[f, a, b, :] = m[:, 2:]
    return data


def _read_block(base, frames, which, columns, firsts, seconds, first, shape):
    """The frames of one block of the grid, from `first` on, as an array of its shape, then the
    indices and the columns."""
    count = int(numpy.prod(shape))
    paths = [_frame_path(base, k, frames, which) for k in range(first, first + count)]
    data = _place([_frame_table(p, columns) for p in paths], firsts, seconds, paths.__getitem__)
    return data.reshape(tuple(shape) + data.shape[1:])


def _blocks(shape, per_chunk):
    """Each axis's chunks for blocks of at most `per_chunk` consecutive frames (one at least): the
    last axes whole while they fit, the next in pieces, those before one value at a time."""
    whole, inner = len(shape), 1
    while whole > 0 and inner * shape[whole - 1] <= per_chunk:
        whole -= 1
        inner *= shape[whole]
    chunks = []
    for d, length in enumerate(shape):
        if d >= whole:
            chunks.append((length,))
        elif d == whole - 1:
            step = max(1, per_chunk // inner)
            chunks.append(tuple(min(step, length - s) for s in range(0, length, step)))
        else:
            chunks.append((1,) * length)
    return chunks


def _lazy(base, frames, which, columns, shape, firsts, seconds, per_chunk):
    """The frames' values as a dask array of the grid's shape, then the indices and the columns,
    each chunk a block of consecutive frames read when it is computed."""
    import dask.array
    from dask.highlevelgraph import HighLevelGraph

    chunks = _blocks(shape, per_chunk)
    strides = [int(numpy.prod(shape[d + 1:])) for d in range(len(shape))]
    name = f"quelm-{which}-{uuid.uuid4().hex}"
    tail = (len(firsts), len(seconds), len(columns) - 2)
    tasks = {}
    for index in itertools.product(*(range(len(c)) for c in chunks)):
        starts = [sum(c[:i]) for c, i in zip(chunks, index)]
        block = [c[i] for c, i in zip(chunks, index)]
        first = 1 + sum(s * stride for s, stride in zip(starts, strides))
        # Every argument bound, so that none is taken for another task's key.
        tasks[(name,) + index + (0, 0, 0)] = (functools.partial(_read_block, base, frames, which, columns, firsts,
                                                                seconds, first, block),)
    graph = HighLevelGraph.from_collections(name, tasks, dependencies=())
    return dask.array.Array(graph, name, tuple(chunks) + tuple((n,) for n in tail), dtype=numpy.float64)


def _axes(base):
    try:
        return _quelm.sweep_run(os.fsencode(base))
    except _quelm.SettingsError as e:
        raise SweepTableError(str(e)) from None


def open_sweep(base: Union[str, bytes, "os.PathLike[str]"], chunk_frames: Optional[int] = None) -> "xarray.Dataset":
    """Opens a run quelm-render drew with --grid or --sweep and --csv BASE as an xarray Dataset.

    Parameters
    ----------
    base : str, bytes or os.PathLike
        The run's BASE, as given to --csv.
    chunk_frames : int, optional
        Read the values lazily, as dask arrays of this many consecutive frames a chunk; by default
        a run of at most 256 MiB of values is read at once and a larger one lazily.

    Returns
    -------
    xarray.Dataset
        The Dataset quelm.sweep gives for the same axes.

    Raises
    ------
    SweepTableError
        A table that does not fit its run: another run's shard, an edited one, or one whose
        frames or values are not those of the run's axes; the message names the file.

    Notes
    -----
    The run is read from its files: BASE-sweep.csv
    (drawn whole, or the shards' tables merged), else the tables of its shards BASE-sweep-K-of-N.csv,
    checked as --merge-tables checks them, and each frame's BASE-NNNN-plane.csv and
    BASE-NNNN-epipolar.csv. Gives the Dataset quelm.sweep gives for the same axes: one dimension per
    axis, named by its key as the table names it ("section.key"; keys swept together are one axis,
    named by the first, the others coordinates on it), with the frames' values as coordinates; the
    plane's columns on `i`, `j`, the epipolar ones on `plane`, `sample`, NaN where a frame has no
    such row; the columns both tables have prefixed plane_ and epipolar_.

    A run whose values take at most 256 MiB is read at once; a larger one, or any with
    `chunk_frames`, becomes dask arrays read that many frames at a time (by default about 64 MiB of
    values) when they are computed, opening it reading only the rows' indices. A table that does not
    fit its run raises SweepTableError naming it."""
    base = os.fspath(base)
    if isinstance(base, bytes):
        base = os.fsdecode(base)
    axes, frames, ranges = _axes(base)
    if chunk_frames is not None and (isinstance(chunk_frames, bool) or not isinstance(chunk_frames, int)
                                     or chunk_frames < 1):
        raise ValueError(f"chunk_frames must be a whole number of frames, 1 or more, not {chunk_frames!r}")
    shape = [len(parts[0][1]) for _, parts in axes]
    tables = (("plane", PLANE_COLUMNS), ("epipolar", EPIPOLAR_COLUMNS))
    if chunk_frames is None:
        # The first frame's rows stand for every frame's.
        values = sum(len(_frame_table(_frame_path(base, 1, frames, which), columns)) * (len(columns) - 2) * 8
                     for which, columns in tables)
        if values * frames > _EAGER_BYTES:
            chunk_frames = max(1, _CHUNK_BYTES // max(values, 1))
    # The whole ranges of the indices over the run's frames, as the run's table names them.
    across, down, planes, samples = ranges
    whole = {"plane": (numpy.arange(across), numpy.arange(down)),
             "epipolar": (numpy.arange(-planes, planes + 1), numpy.arange(-samples, samples + 1))}
    arrays = []
    for which, columns in tables:
        firsts, seconds = whole[which]
        if chunk_frames is None:
            paths = [_frame_path(base, k, frames, which) for k in range(1, frames + 1)]
            matrices = [_frame_table(p, columns) for p in paths]
            data = _place(matrices, firsts, seconds, paths.__getitem__)
            data = data.reshape(shape + list(data.shape[1:]))
        else:
            # Wherever the chunks are read, a cluster's worker among them.
            data = _lazy(os.path.abspath(base), frames, which, columns, shape, firsts, seconds, chunk_frames)
        arrays.append((columns, firsts.astype(numpy.int64), seconds.astype(numpy.int64), data))
    return _dataset(axes, arrays)


def _dataset(axes, arrays):
    import xarray

    dims = [dimension for dimension, _ in axes]
    coords = {}
    for dimension, parts in axes:
        for key, values in parts:
            coords[key] = (dimension, numpy.asarray(values))
    shared = set(PLANE_COLUMNS) & set(EPIPOLAR_COLUMNS)
    variables = {}
    for (columns, firsts, seconds, data), prefix in zip(arrays, ("plane_", "epipolar_")):
        coords[columns[0]] = firsts
        coords[columns[1]] = seconds
        for k, name in enumerate(columns[2:]):
            label = prefix + name if name in shared else name
            variables[label] = (dims + columns[:2], data[..., k])
    return xarray.Dataset(variables, coords=coords)
