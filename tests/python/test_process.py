"""The module in the process that imports it: importing and rendering change nothing of the
process (rendering starts the drawing's threads, importing does not), calls work from threads and
from forked and spawned processes, and a KeyboardInterrupt in the middle of a frame leaves the
module usable."""
import multiprocessing
import os
import signal
import subprocess
import sys
import threading

import numpy
import pytest
from conftest import HERE

import quelm
from quelm import _quelm

SMALL = (200, 150)


def small(hg):
    s = quelm.Settings()
    s["eye_position.HG"] = hg
    s["target_plane.plane_num_x"] = 5
    s["target_plane.plane_num_y"] = 4
    return s


def rows(hg):
    r = quelm.render(small(hg), display_size=SMALL)
    return r.plane.tobytes() + r.epipolar.tobytes() + r.display.tobytes()


STATE = r"""
import locale, os, signal, sys, threading
def state():
    # The standard signals: the C library keeps real-time ones of its own for its threads.
    masks = {l.split(':')[0]: int(l.split(":")[1], 16) & ((1 << 31) - 1)
             for l in open('/proc/self/status') if l.startswith(('SigBlk', 'SigIgn', 'SigCgt'))}
    return {
        'locale': locale.setlocale(locale.LC_ALL),
        'point': locale.localeconv()['decimal_point'],
        'python handlers': [repr(signal.getsignal(s)) for s in sorted(signal.valid_signals())
                            if s not in (signal.SIGKILL, signal.SIGSTOP) and s < signal.SIGRTMIN],
        'signal masks': masks,
        'streams': [(os.fstat(fd).st_dev, os.fstat(fd).st_ino) for fd in (0, 1, 2)],
        'python streams': [id(sys.stdin), id(sys.stdout), id(sys.stderr)],
        'threads': len(os.listdir('/proc/self/task')),
        'environment': dict(os.environ),
    }
before = state()
import quelm
after_import = state()
quelm.render(None, display_size=(100, 100))
after_render = state()
for name, later in (('import', after_import), ('render', after_render)):
    for key in before:
        if key == 'threads' and name == 'render':
            continue
        if before[key] != later[key]:
            print(f'{name} changed {key}: {before[key]!r} -> {later[key]!r}')
"""


def test_importing_and_rendering_change_nothing(comma_locale):
    # Under a comma locale in the environment, as a QApplication would have taken it.
    env = dict(os.environ, **comma_locale)
    env["QT_QPA_PLATFORM"] = "xcb"  # a platform that would need a display the process has not
    env.pop("DISPLAY", None)
    r = subprocess.run([sys.executable, "-c", STATE], env=env, capture_output=True, text=True, timeout=120,
                       stdin=subprocess.DEVNULL)
    assert r.returncode == 0, r.stderr
    assert r.stdout == ""


def test_threads():
    expected = {hg: rows(hg) for hg in range(0, 16, 2)}
    got = {}
    errors = []

    def run(hg):
        try:
            got[hg] = rows(hg)
        except BaseException as e:  # noqa: B902 - reported below
            errors.append(e)

    threads = [threading.Thread(target=run, args=(hg,)) for hg in expected]
    for t in threads:
        t.start()
    for t in threads:
        t.join(timeout=300)
    assert not errors
    assert got == expected


def _child_rows(hg):
    return rows(hg)


@pytest.mark.parametrize("method", ["fork", "spawn", "forkserver"])
def test_processes(method):
    expected = [rows(hg) for hg in (4, 8, 12)]  # the parent's threads run before the fork
    context = multiprocessing.get_context(method)
    env = os.environ.get("PYTHONPATH", "")
    os.environ["PYTHONPATH"] = os.pathsep.join(p for p in (HERE, env) if p)
    with context.Pool(3) as pool:
        assert pool.map(_child_rows, (4, 8, 12), chunksize=1) == expected
    assert rows(4) == expected[0]


def test_a_forked_child_draws_on_threads_of_its_own():
    heavy = quelm.Settings()
    heavy["target_plane.plane_num_x"] = 300
    heavy["target_plane.plane_num_y"] = 300
    expected = rows(6)
    plane = quelm.render(heavy, display_size=SMALL).plane  # enough dots for the drawing's threads
    read, write = os.pipe()
    pid = os.fork()
    if pid == 0:  # the child: report and leave without running the parent's clean-up
        try:
            ok = rows(6) == expected and (quelm.render(heavy, display_size=SMALL).plane == plane).all()
            os.write(write, b"1" if ok else b"0")
        finally:
            os._exit(0)
    os.close(write)
    with os.fdopen(read, "rb") as f:
        verdict = f.read()
    os.waitpid(pid, 0)
    assert verdict == b"1"
    assert rows(6) == expected


def test_keyboard_interrupt_in_the_middle_of_a_frame(monkeypatch, tmp_path):
    heavy = quelm.Settings()
    heavy["target_plane.plane_num_x"] = 1000
    heavy["target_plane.plane_num_y"] = 1000
    expected = rows(10)
    main = threading.get_ident()
    drawing = threading.Event()
    interrupted = threading.Event()
    stop = threading.Event()
    draw = _quelm.draw

    def watched(*args, **kwargs):
        drawing.set()
        try:
            return draw(*args, **kwargs)
        finally:
            drawing.clear()

    def interrupt_when_busy():
        while not stop.is_set():
            if drawing.wait(0.01):
                signal.pthread_kill(main, signal.SIGINT)
                interrupted.set()
                return

    monkeypatch.setattr(_quelm, "draw", watched)
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    watcher = threading.Thread(target=interrupt_when_busy)
    watcher.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            for _ in range(50):  # bounded: each call gives the watcher another chance
                quelm.render(heavy, display_size=(1920, 1080))
    finally:
        stop.set()
        watcher.join()
    assert interrupted.is_set()
    assert os.listdir(tmp_path) == []
    assert rows(10) == expected
