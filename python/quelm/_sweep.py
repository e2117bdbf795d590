"""Grids of frames gathered into one xarray Dataset, on this machine or on a Dask cluster."""
import itertools

import numpy

from . import _result, _worker
from ._settings import Settings, SettingsError, _checked, _key, _name


class ClusterError(RuntimeError):
    """The cluster a sweep ran on went away before the sweep was done."""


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


def _frames(base, axes):
    """Each frame's settings, the first axis varying slowest."""
    for index in itertools.product(*(range(length) for _, _, length in axes)):
        document = Settings(base)
        for (_, parts, _), k in zip(axes, index):
            for _, texts, _ in parts:
                section, key, text = texts[k]
                document._document.set_value(section, key, text.encode("utf-8"))
        yield document.to_bytes()


def _labels(axes, count):
    """"frame K of N (KEY=VALUE, ...)" for each frame, in the order of _frames."""
    for k, index in enumerate(itertools.product(*(range(length) for _, _, length in axes)), start=1):
        values = ", ".join(f"{key}={values[i]!r}" for (_, parts, _), i in zip(axes, index)
                           for key, _, values in parts)
        yield f"frame {k} of {count} ({values})"


def frame_rows(settings_bytes, label, display_size, eyes_size):
    """One frame's export rows as two float64 matrices (plane, epipolar); what a cluster's task runs.
    A frame that stops names itself by its label."""
    try:
        response = _result.frame(settings_bytes, display_size, eyes_size, _worker.EXPORT)
    except _result.ConversionError as e:
        raise _result.ConversionError(f"{label}: {e.message}", e.display, e.eyes) from None
    matrices = []
    for columns, data in (response.plane_rows, response.epipolar_rows):
        matrices.append(numpy.frombuffer(data, dtype="<f8").reshape(-1, columns).copy())
    return matrices[0], matrices[1]


def _gather(client, frames, labels, display_size, eyes_size):
    """Each frame on the cluster, in the grid's order. A worker that is lost is Dask's to replace; a
    scheduler that is lost cancels every future, which is the sweep's end."""
    import concurrent.futures

    from distributed.comm.core import CommClosedError

    address = getattr(client.scheduler, "address", None) or "(no address)"
    futures = []
    try:
        futures = client.map(frame_rows, frames, labels, display_size=display_size, eyes_size=eyes_size,
                             pure=False)
        return client.gather(futures)
    except (concurrent.futures.CancelledError, CommClosedError, OSError, TimeoutError) as e:
        if client.status == "running":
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


def _on_grid(matrices):
    """Frames' rows (first two columns the dot's or sample's indices) as one array: frame, first
    index, second index, column; NaN where a frame has no such row."""
    firsts = numpy.unique(numpy.concatenate([m[:, 0] for m in matrices]))
    seconds = numpy.unique(numpy.concatenate([m[:, 1] for m in matrices]))
    data = numpy.full((len(matrices), len(firsts), len(seconds), matrices[0].shape[1] - 2), numpy.nan)
    for f, m in enumerate(matrices):
        data[f, numpy.searchsorted(firsts, m[:, 0]), numpy.searchsorted(seconds, m[:, 1]), :] = m[:, 2:]
    return firsts.astype(numpy.int64), seconds.astype(numpy.int64), data


def _dataset(axes, rows):
    import xarray

    dims = [d for d, _, _ in axes]
    shape = [length for _, _, length in axes]
    coords = {}
    for dimension, parts, _ in axes:
        for key, _, values in parts:
            coords[key] = (dimension, numpy.asarray(values))
    shared = set(_worker.PLANE_COLUMNS) & set(_worker.EPIPOLAR_COLUMNS)
    variables = {}
    for which, names, prefix in ((0, _worker.PLANE_COLUMNS, "plane_"), (1, _worker.EPIPOLAR_COLUMNS, "epipolar_")):
        firsts, seconds, data = _on_grid([r[which] for r in rows])
        coords[names[0]] = firsts
        coords[names[1]] = seconds
        for k, name in enumerate(names[2:]):
            label = prefix + name if name in shared else name
            variables[label] = (dims + names[:2], data[:, :, :, k].reshape(shape + list(data.shape[1:3])))
    return xarray.Dataset(variables, coords=coords)


def sweep(settings=None, axes=None, display_size=None, eyes_size=(300, 160), client=None):
    """Draws a grid of frames and gathers their export rows.

    `axes` maps each key to its values; each is an axis of the grid, the first varying slowest. A
    tuple of keys maps to one sequence of values per key, varied together as quelm-render's
    --sweep varies its keys. The Dataset has one dimension per axis, named by its key as given
    (by the first key of a tuple), with the values as coordinates; the plane's columns on `i`, `j`,
    the epipolar ones on `plane`, `sample`, NaN where a frame has no such dot or sample. With a
    `distributed.Client`, the frames are drawn on the cluster's workers."""
    base = _result._settings_bytes(settings)
    display_size, eyes_size = _result._sizes(display_size, eyes_size)
    axes = _axes(axes if axes is not None else {})
    frames = list(_frames(base, axes))
    labels = list(_labels(axes, len(frames)))
    if client is None:
        rows = [frame_rows(f, label, display_size, eyes_size) for f, label in zip(frames, labels)]
    else:
        rows = _gather(client, frames, labels, display_size, eyes_size)
    return _dataset(axes, rows)
