"""The renderer as a process of its own.

The pictures and the export come from quelm-worker, a small program beside this file that draws
frames as quelm-render does, under the C locale and Qt's offscreen platform. Keeping it out of the
Python process leaves the process as it was (its locale, its signal handlers, no Qt application),
lets any thread call it, and lets a forked child start a worker of its own. One request runs at a
time; a request that is interrupted (KeyboardInterrupt) ends its worker, and the next request
starts a new one.
"""
import atexit
import os
import signal
import struct
import subprocess
import tempfile
import threading

from . import _quelm

WORKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "quelm-worker")

REQUEST = b"QLMQ"
RESPONSE = b"QLMS"

# What a request asks for.
PICTURES = 1  # both pictures' pixels
EXPORT = 2  # the export's rows
TEXTS = 4  # with them, the ".pla" and ".epi" texts

# How a request ended.
OK = 0
FAILED = 1  # the program's own failure, as its error box would show it; the pictures drawn so far
REFUSED = 2  # the request cannot be drawn (a size, a file that cannot be written)

# The rows' columns, quelm-render's CSV tables' own.
PLANE_COLUMNS = list(_quelm.PLANE_COLUMNS)
EPIPOLAR_COLUMNS = list(_quelm.EPIPOLAR_COLUMNS)


class WorkerError(RuntimeError):
    """The worker ended or said something that is not an answer."""


class Response:
    """One answer: status, message, the pictures as (width, height, RGB32 bytes), the two export
    texts as bytes and their rows as flat lists of float64 with their column counts."""

    __slots__ = ("status", "message", "display", "eyes", "pla", "epi", "plane_rows", "epipolar_rows")


def _bytes(b):
    return struct.pack("<Q", len(b)) + b


def encode(settings, display_size, eyes_size, what, display_path=b"", eyes_path=b""):
    dw, dh = display_size if display_size is not None else (0, 0)
    ew, eh = eyes_size
    return (REQUEST + struct.pack("<Iiiii", what, dw, dh, ew, eh) + _bytes(settings) + _bytes(display_path)
            + _bytes(eyes_path))


class _Reader:
    def __init__(self, stream):
        self.stream = stream

    def exactly(self, n):
        parts = []
        while n:
            chunk = self.stream.read(n)
            if not chunk:
                raise EOFError
            parts.append(chunk)
            n -= len(chunk)
        return b"".join(parts)

    def unpack(self, form):
        return struct.unpack(form, self.exactly(struct.calcsize(form)))

    def bytes(self):
        (n,) = self.unpack("<Q")
        return self.exactly(n)

    def picture(self):
        w, h = self.unpack("<ii")
        return w, h, self.bytes()

    def rows(self):
        n, columns = self.unpack("<QQ")
        return columns, self.exactly(8 * n * columns)


class _Process:
    def __init__(self):
        env = dict(os.environ)
        # The worker's outputs are quelm-render's under the C locale, drawn offscreen.
        for name in ("LANG", "LANGUAGE", "LC_NUMERIC", "LC_CTYPE", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env["LC_ALL"] = "C"
        self.errors = tempfile.TemporaryFile()
        self.pid_of_owner = os.getpid()
        # A session of its own: the terminal's Ctrl-C goes to Python, which then ends the worker.
        self.process = subprocess.Popen([WORKER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, env=env, start_new_session=True,
                                        close_fds=True)
        self.reader = _Reader(self.process.stdout)

    def what_it_said(self):
        try:
            self.errors.seek(0)
            text = self.errors.read().decode("utf-8", "replace").strip()
        except (OSError, ValueError):
            text = ""
        return text

    def exchange(self, request):
        try:
            self.process.stdin.write(request)
            self.process.stdin.flush()
            r = self.reader
            if r.exactly(4) != RESPONSE:
                raise WorkerError("quelm-worker answered something other than a frame")
            response = Response()
            (response.status,) = r.unpack("<I")
            response.message = r.bytes().decode("utf-8", "replace")
            response.display = r.picture()
            response.eyes = r.picture()
            response.pla = r.bytes()
            response.epi = r.bytes()
            response.plane_rows = r.rows()
            response.epipolar_rows = r.rows()
            return response
        except (BrokenPipeError, EOFError):
            code = self.process.wait()
            said = self.what_it_said()
            how = f"was ended by signal {-code}" if code < 0 else f"exited with status {code}"
            raise WorkerError(f"quelm-worker {how}" + (f": {said}" if said else "")) from None

    def end(self, kill):
        """Ends the worker: closing its input ends it between frames; a kill ends it at once."""
        try:
            if kill:
                self.process.kill()
            else:
                self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=None if kill else 10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdout, self.process.stdin, self.errors):
            try:
                stream.close()
            except OSError:
                pass

    def forget(self):
        """In a forked child: the worker is the parent's; close the child's copies and leave it."""
        for stream in (self.process.stdout, self.process.stdin, self.errors):
            try:
                os.close(stream.fileno())
            except (OSError, ValueError):
                pass


_lock = threading.Lock()
_process = None


def _after_fork_in_child():
    global _lock, _process
    _lock = threading.Lock()
    if _process is not None:
        _process.forget()
    _process = None


os.register_at_fork(after_in_child=_after_fork_in_child)


def request(message):
    """Sends one request and gives its Response; serialised across threads."""
    global _process
    with _lock:
        if _process is not None and _process.pid_of_owner != os.getpid():
            _process = None
        if _process is None:
            _process = _Process()
        try:
            return _process.exchange(message)
        except BaseException:
            # A KeyboardInterrupt or a broken worker leaves the stream in the middle of a frame.
            process, _process = _process, None
            process.end(kill=True)
            raise


@atexit.register
def _end():
    global _process
    if _process is not None and _process.pid_of_owner == os.getpid():
        _process.end(kill=False)
    _process = None


def worker_pid():
    """The running worker's process id, or None (for tests)."""
    p = _process
    return p.process.pid if p is not None and p.pid_of_owner == os.getpid() else None
