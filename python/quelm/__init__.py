"""Quelm's geometry of binocular vision from Python.

`Settings` is a settings file, `render` draws one frame of it as quelm-render does (its pictures'
pixels, the ".pla"/".epi" texts and the rows of its --csv export) and `sweep` a grid of frames
into an xarray Dataset, here or on a Dask cluster; `open_sweep` reads the same Dataset back from
the files of a quelm-render --grid or --sweep run with --csv, whole or in shards. Frames are drawn
by a worker process of the module's own, so importing quelm changes nothing of the process.
"""
from ._result import ConversionError, RenderError, Result, render
from ._settings import Settings, SettingsError
from ._sweep import ClusterError, sweep
from ._tables import SweepTableError, open_sweep
from ._worker import WorkerError

__all__ = ["ClusterError", "ConversionError", "RenderError", "Result", "Settings", "SettingsError",
           "SweepTableError", "WorkerError", "open_sweep", "render", "sweep"]
