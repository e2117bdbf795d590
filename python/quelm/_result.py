"""One frame: the two pictures, the export's texts and its rows, drawn inside this process."""
from __future__ import annotations

import numbers
import os
import tempfile
from typing import Optional, Tuple, Union

import numpy

from . import _quelm
from ._settings import Settings

# How a frame ended.
_DONE = 0
_FAILED = 1  # the program's own failure, as its error box would show it; the pictures drawn so far
_REFUSED = 2  # the frame cannot be drawn as asked (a size, a file that cannot be written)

# The rows' columns, quelm-render's CSV tables' own.
PLANE_COLUMNS = list(_quelm.PLANE_COLUMNS)
EPIPOLAR_COLUMNS = list(_quelm.EPIPOLAR_COLUMNS)


class RenderError(RuntimeError):
    """A frame that cannot be drawn as asked (a picture size, a file that cannot be written)."""


class ConversionError(ValueError):
    """A text of the settings that does not convert, with the program's message. The repaint stops
    where the program stops it: `display` and `eyes` are the pictures as far as they were drawn."""

    def __init__(self, message, display=None, eyes=None):
        super().__init__(message)
        self.message = message
        self.display = display
        self.eyes = eyes

    def __reduce__(self):
        # A frame that stops on a cluster's worker reaches the client with its pictures.
        return (type(self), (self.message, self.display, self.eyes))


def _dtype(columns, integers):
    return numpy.dtype([(c, numpy.int64 if c in integers else numpy.float64) for c in columns])


PLANE_DTYPE = _dtype(PLANE_COLUMNS, ("i", "j"))
EPIPOLAR_DTYPE = _dtype(EPIPOLAR_COLUMNS, ("plane", "sample"))


def _records(data, dtype):
    """The rows' records as the frame wrote them, viewed as a structured array without a copy."""
    if len(data) % dtype.itemsize:
        raise RuntimeError(f"rows of {len(data)} bytes are no whole records of {dtype.itemsize}")
    return data.view(dtype)


def _sizes(display_size, eyes_size):
    def size(name, s):
        try:
            w, h = s
        except (TypeError, ValueError):
            raise ValueError(f"{name} must be a pair (width, height), not {s!r}") from None
        # A picture has whole pixels: 2.7 is refused rather than drawn at 2.
        if not all(isinstance(v, numbers.Integral) and not isinstance(v, bool) for v in (w, h)):
            raise ValueError(f"{name} must be a pair of whole numbers of pixels, not {s!r}")
        w, h = int(w), int(h)
        if w < 1 or h < 1 or w > 2**31 - 1 or h > 2**31 - 1:
            raise ValueError(f"{name} must be positive, not {s!r}")
        return w, h

    return (None if display_size is None else size("display_size", display_size)), size("eyes_size", eyes_size)


def _settings_bytes(settings: SettingsLike) -> bytes:
    if isinstance(settings, Settings):
        return settings.to_bytes()
    if settings is None:
        return b""
    if isinstance(settings, (bytes, bytearray)):
        return bytes(settings)
    if isinstance(settings, (str, os.PathLike)):
        return Settings.read(settings).to_bytes()
    raise TypeError(f"settings must be quelm.Settings, bytes or a path, not {type(settings).__name__}")


class _Frame:
    """What one frame gave: the pictures (height × width × RGB arrays, or None) and the export's
    rows as structured arrays."""

    __slots__ = ("display", "eyes", "plane", "epipolar")


def frame(settings_bytes, display_size, eyes_size, pictures=True, rows=True, display_path=b"",
          eyes_path=b""):
    """Draws one frame; the program's failure is a ConversionError with the pictures drawn so far.
    The plane's rows are put straight into their array by the threads that make them."""
    plane = columns = None
    if rows:
        across, down, _, _ = _quelm.index_ranges(settings_bytes)
        # Pages kept from an earlier frame's arrays, which every row placed overwrites.
        plane = _quelm.frame_bytes(across * down * PLANE_DTYPE.itemsize).view(PLANE_DTYPE)
        grid = plane.reshape(across, down)
        columns = {name: grid[name] for name in PLANE_COLUMNS}
    status, message, display, eyes, placed, misfit, _, _, epipolar = _quelm.draw(
        settings_bytes, display_size, eyes_size, pictures=pictures, export=rows,
        display_path=display_path, eyes_path=eyes_path, plane=columns, epipolar_records=rows)
    if status == _FAILED:
        raise ConversionError(message, display, eyes)
    if status == _REFUSED:
        raise RenderError(message)
    out = _Frame()
    out.display, out.eyes = display, eyes
    if rows:
        _check_placed("plane", placed, misfit, len(plane))
        # Without rows the records were never written: none of them is shown.
        out.plane = plane if placed else numpy.empty(0, dtype=PLANE_DTYPE)
        out.epipolar = _records(epipolar, EPIPOLAR_DTYPE)
    return out


def _check_placed(table, placed, misfit, expected):
    # The frame's plane is the one its settings give; anything else is a fault of the module's.
    if misfit or placed not in (0, expected):
        raise RuntimeError(f"the frame's {table} rows ({placed}) do not fill its {expected} places")


SettingsLike = Union[Settings, bytes, bytearray, str, "os.PathLike[str]", None]
Size = Tuple[int, int]


class Result:
    """What quelm.render drew.

    Attributes
    ----------
    display, eyes : numpy.ndarray
        The geometry display's and the eye view's pixels, height × width × (red, green, blue),
        uint8, as quelm-render's PNG files hold them.
    plane : numpy.ndarray
        The export's rows of the plane's dots, a structured array with the columns of
        quelm-render's BASE-plane.csv (``i``, ``j`` int64, the rest float64), in dot order.
    epipolar : numpy.ndarray
        The export's rows of the epipolar samples, with the columns of BASE-epipolar.csv.
    pla, epi : str
        The ".pla" and ".epi" files' texts, exactly as quelm-render writes them.
    """

    def __init__(self, settings_bytes, display_size, eyes_size, drawn):
        self._request = (settings_bytes, display_size, eyes_size)
        self.display = drawn.display
        self.eyes = drawn.eyes
        self.plane = drawn.plane
        self.epipolar = drawn.epipolar
        self._texts = {}

    def _text(self, rows, prefix):
        # The export's text is its rows' fields written as the export writes them, made when it is
        # first asked for.
        if prefix not in self._texts:
            fields = [rows[f"{prefix}_{eye}_{axis}"] for eye in ("left", "right") for axis in ("h", "v")]
            self._texts[prefix] = _quelm.export_text(*fields).decode("utf-8")
        return self._texts[prefix]

    @property
    def pla(self) -> str:
        """The ".pla" file's text, exactly as quelm-render writes it."""
        return self._text(self.plane, "pla")

    @property
    def epi(self) -> str:
        """The ".epi" file's text, exactly as quelm-render writes it."""
        return self._text(self.epipolar, "epi")

    @property
    def display_size(self) -> Size:
        """The display's picture size drawn, (width, height)."""
        return (self.display.shape[1], self.display.shape[0])

    def _save(self, path, picture, extension):
        if picture not in ("display", "eyes"):
            raise ValueError(f"picture must be 'display' or 'eyes', not {picture!r}")
        path = os.fspath(path)
        if not path.lower().endswith(extension):
            raise ValueError(f"the name {path!r} does not end in {extension}")
        settings, _, eyes_size = self._request
        target = os.fsencode(os.path.abspath(path))
        # The window's size is the one drawn, also when the settings gave it.
        frame(settings, self.display_size, eyes_size, pictures=False, rows=False,
              display_path=target if picture == "display" else b"",
              eyes_path=target if picture == "eyes" else b"")

    def save_png(self, path: Union[str, "os.PathLike[str]"], picture: str = "display") -> None:
        """Writes a picture as a PNG file, as quelm-render does.

        Parameters
        ----------
        path : str or os.PathLike
            The file, its name ending in ".png"; written whole, as the program writes its files.
        picture : {"display", "eyes"}
            The geometry display or the eye view.
        """
        self._save(path, picture, ".png")

    def save_svg(self, path: Union[str, "os.PathLike[str]"], picture: str = "display") -> None:
        """Writes a picture as an SVG file of its drawing's primitives, as quelm-render does.

        Parameters
        ----------
        path : str or os.PathLike
            The file, its name ending in ".svg".
        picture : {"display", "eyes"}
            The geometry display or the eye view.
        """
        self._save(path, picture, ".svg")

    def _repr_png_(self):
        with tempfile.TemporaryDirectory(prefix="quelm-") as folder:
            path = os.path.join(folder, "display.png")
            self.save_png(path)
            with open(path, "rb") as f:
                return f.read()

    def __repr__(self):
        w, h = self.display_size
        return (f"<quelm.Result: display {w}x{h}, {len(self.plane)} plane rows, "
                f"{len(self.epipolar)} epipolar rows>")


def render(settings: SettingsLike = None, display_size: Optional[Size] = None,
           eyes_size: Size = (300, 160)) -> Result:
    """Draws one frame of the settings as quelm-render draws it, inside this process.

    Parameters
    ----------
    settings : quelm.Settings, bytes, str or os.PathLike, optional
        A Settings, a settings file's bytes or its path; by default every key at its default.
    display_size : (int, int), optional
        The geometry display's picture, (width, height) in whole pixels; by default the size the
        settings give the display window.
    eyes_size : (int, int)
        The eye view's picture, (width, height) in whole pixels.

    Returns
    -------
    Result
        The pictures' pixels, the export's rows as arrays and its ".pla"/".epi" texts.

    Raises
    ------
    ConversionError
        A text of the settings does not convert: the program's message, with the pictures as far
        as they were drawn, at the sizes asked for.
    RenderError
        The frame cannot be drawn as asked (a picture size beyond the program's bounds).
    ValueError
        A size that is not a pair of positive whole numbers.
    """
    data = _settings_bytes(settings)
    display_size, eyes_size = _sizes(display_size, eyes_size)
    return Result(data, display_size, eyes_size, frame(data, display_size, eyes_size))
