"""Quelm's geometry of binocular vision from Python.

`Settings` is a settings file, `render` draws one frame of it as quelm-render does (its pictures'
pixels, the ".pla"/".epi" texts and the rows of its --csv export) and `sweep` a grid of frames
into an xarray Dataset, in memory or in a Zarr store, here or on a Dask cluster; `open_sweep` reads
the same Dataset back from the files of a quelm-render --grid or --sweep run with --csv, whole or in
shards. Frames are drawn inside this process by the program's own core, with the interpreter's lock
let go, so that importing quelm changes nothing of the process (its locale, its signal handlers,
its streams).
"""
from ._result import ConversionError, RenderError, Result, render
from ._settings import Settings, SettingsError
from ._sweep import ClusterError, StoreError, sweep
from ._tables import SweepTableError, open_sweep
from ._version import __version__

__all__ = ["ClusterError", "ConversionError", "RenderError", "Result", "Settings", "SettingsError",
           "StoreError", "SweepTableError", "__version__", "open_sweep", "render", "sweep"]
