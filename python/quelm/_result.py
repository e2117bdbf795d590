"""One frame: the two pictures, the export's texts and its rows."""
import numbers
import os
import tempfile

import numpy

from . import _worker
from ._settings import Settings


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


PLANE_DTYPE = _dtype(_worker.PLANE_COLUMNS, ("i", "j"))
EPIPOLAR_DTYPE = _dtype(_worker.EPIPOLAR_COLUMNS, ("plane", "sample"))


def _pixels(picture):
    """RGB32 words (0xffRRGGBB, in the machine's order) as an H × W × 3 array of red, green, blue."""
    w, h, data = picture
    if w <= 0 or h <= 0:
        return None
    words = numpy.frombuffer(data, dtype="<u4").reshape(h, w)
    out = numpy.empty((h, w, 3), dtype=numpy.uint8)
    out[:, :, 0] = (words >> 16) & 0xFF
    out[:, :, 1] = (words >> 8) & 0xFF
    out[:, :, 2] = words & 0xFF
    return out


def _structured(rows, dtype):
    columns, data = rows
    values = numpy.frombuffer(data, dtype="<f8")
    if columns != len(dtype.names):
        raise _worker.WorkerError(f"quelm-worker sent rows of {columns} columns, not {len(dtype.names)}")
    values = values.reshape(-1, columns)
    out = numpy.empty(values.shape[0], dtype=dtype)
    for k, name in enumerate(dtype.names):
        out[name] = values[:, k]
    return out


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


def _settings_bytes(settings):
    if isinstance(settings, Settings):
        return settings.to_bytes()
    if settings is None:
        return b""
    if isinstance(settings, (bytes, bytearray)):
        return bytes(settings)
    if isinstance(settings, (str, os.PathLike)):
        return Settings.read(settings).to_bytes()
    raise TypeError(f"settings must be quelm.Settings, bytes or a path, not {type(settings).__name__}")


def _checked(response):
    if response.status == _worker.FAILED:
        raise ConversionError(response.message, _pixels(response.display), _pixels(response.eyes))
    if response.status == _worker.REFUSED:
        raise RenderError(response.message)
    if response.status != _worker.OK:
        raise _worker.WorkerError(f"quelm-worker answered with status {response.status}")
    return response


def frame(settings_bytes, display_size, eyes_size, what, display_path=b"", eyes_path=b""):
    return _checked(_worker.request(
        _worker.encode(settings_bytes, display_size, eyes_size, what, display_path, eyes_path)))


class Result:
    """What quelm.render drew. `plane` and `epipolar` are the export's rows with the columns of
    quelm-render --csv; `display` and `eyes` the pictures' pixels (height × width × RGB, uint8);
    `pla` and `epi` the export files' texts exactly as quelm-render writes them."""

    def __init__(self, settings_bytes, display_size, eyes_size, response):
        self._request = (settings_bytes, display_size, eyes_size)
        self.display = _pixels(response.display)
        self.eyes = _pixels(response.eyes)
        self.pla = response.pla.decode("utf-8")
        self.epi = response.epi.decode("utf-8")
        self.plane = _structured(response.plane_rows, PLANE_DTYPE)
        self.epipolar = _structured(response.epipolar_rows, EPIPOLAR_DTYPE)

    @property
    def display_size(self):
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
        frame(settings, self.display_size, eyes_size, 0,
              display_path=target if picture == "display" else b"",
              eyes_path=target if picture == "eyes" else b"")

    def save_png(self, path, picture="display"):
        """Writes the display's (or with picture="eyes" the eye view's) PNG, as quelm-render does."""
        self._save(path, picture, ".png")

    def save_svg(self, path, picture="display"):
        """Writes the picture as SVG, as quelm-render does."""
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


def render(settings=None, display_size=None, eyes_size=(300, 160)):
    """Draws one frame of the settings (quelm.Settings, the bytes of a file, or its path) as
    quelm-render does: display_size=(w, h) is the display's picture (by default the size the
    settings give the display window), eyes_size the eye view's."""
    data = _settings_bytes(settings)
    display_size, eyes_size = _sizes(display_size, eyes_size)
    response = frame(data, display_size, eyes_size, _worker.PICTURES | _worker.EXPORT | _worker.TEXTS)
    return Result(data, display_size, eyes_size, response)
