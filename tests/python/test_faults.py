"""The module's faults of old, one row each: what each now gives, a clear exception or the right
value."""
import os
import threading

import pytest

import quelm

SMALL = (120, 90)


def settings(**values):
    s = quelm.Settings()
    for name, value in values.items():
        s[name.replace("__", ".")] = value
    return s


def fick_clears_hh():
    s = settings(options__use_hh=1)
    s["options.use_fick"] = 1
    return s["options.use_hh"]


def sweep_of_both_buttons():
    quelm.sweep(None, {"options.use_fick": [1], "options.use_hh": [1]}, display_size=SMALL, progress=False)


def fick_sweep_differs():
    ds = quelm.sweep(settings(eye_position__HV=20, eye_position__VV=20), {"options.use_fick": [0, 1]},
                     display_size=SMALL, progress=False)
    return bool((ds["pla_right_v"].isel({"options.use_fick": 0}) != ds["pla_right_v"].isel(
        {"options.use_fick": 1})).any())


def nul_in_a_path(tmp_path):
    quelm.render(None, display_size=SMALL).save_png(str(tmp_path / "a\x00b.png"))


def partial_sizes():
    # The plane's count is read before the display is set up: nothing of the frame is drawn.
    bad = quelm.Settings(b"[target_plane]\nplane_num_x=x\n")
    try:
        quelm.render(bad, display_size=(210, 130), eyes_size=(170, 90))
    except quelm.ConversionError as e:
        return e.display.shape, e.eyes.shape


def dev_zero():
    quelm.Settings.read("/dev/zero")


def fifo(tmp_path):
    path = tmp_path / "fifo.ini"
    os.mkfifo(path)
    quelm.Settings.read(path)


def utf16(tmp_path):
    path = tmp_path / "utf16.ini"
    path.write_bytes(b"\xff\xfe" + "[eye_position]\nHG=10\n".encode("utf-16-le"))
    quelm.Settings.read(path)


def seventy_mib(tmp_path):
    path = tmp_path / "large.ini"
    with open(path, "wb") as f:
        f.truncate(70 * 1024 * 1024)
    quelm.Settings.read(path)


def write_keeps_links(tmp_path):
    target = tmp_path / "target.ini"
    target.write_bytes(b"[options]\nsetscale=300\n")
    link = tmp_path / "link.ini"
    link.symlink_to(target)
    hard = tmp_path / "hard.ini"
    os.link(target, hard)
    settings(options__dr_squares=1).write(link)
    return link.is_symlink(), os.stat(target).st_nlink, target.read_bytes() == hard.read_bytes()


def no_temporary_files(tmp_path, monkeypatch):
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    import tempfile
    monkeypatch.setattr(tempfile, "tempdir", None)
    r = quelm.render(None, display_size=SMALL)
    r._repr_png_()
    return os.listdir(tmp_path)


def frames_from_threads_at_once():
    # A call on another thread goes on while this one draws: nothing waits on a lock of the
    # module's.
    heavy = settings(target_plane__plane_num_x=600, target_plane__plane_num_y=600)
    results = {}
    t = threading.Thread(target=lambda: results.update(heavy=len(quelm.render(heavy, display_size=SMALL).plane)))
    t.start()
    light = len(quelm.render(None, display_size=SMALL).plane)
    t.join(timeout=300)
    return results.get("heavy"), light


FAULTS = [
    # (fault, call, what it gives now: an exception and its text, or a value)
    ("use_fick = 1 left use_hh = 1", lambda p, m: fick_clears_hh(), 0),
    ("both buttons of a pair set to 1 in a sweep", lambda p, m: sweep_of_both_buttons(),
     (quelm.SettingsError, "cannot both be 1")),
    ("a sweep over use_fick gave identical frames", lambda p, m: fick_sweep_differs(), True),
    ("a NUL cut a text", lambda p, m: settings(target_plane__plane_num_x="1\x002"),
     (quelm.SettingsError, "without a NUL")),
    ("a NUL cut a path", lambda p, m: nul_in_a_path(p), (ValueError, "null")),
    ("Settings(10**10) made 10 GB of NULs", lambda p, m: quelm.Settings(10**10), (TypeError, "bytes or a path")),
    ("display_size=(2.7, 3.9) became (2, 3)", lambda p, m: quelm.render(None, display_size=(2.7, 3.9)),
     (ValueError, "whole numbers of pixels")),
    ("plane_num_x=2.5 became 3", lambda p, m: settings(target_plane__plane_num_x=2.5),
     (quelm.SettingsError, "whole number")),
    ("partial pictures at the start sizes", lambda p, m: partial_sizes(), ((130, 210, 3), (90, 170, 3))),
    ("/dev/zero read until memory ran out", lambda p, m: dev_zero(), (quelm.SettingsError, "64 MiB")),
    ("a FIFO blocked the read", lambda p, m: fifo(p), (quelm.SettingsError, "named pipe")),
    ("a UTF-16 file read HG=10 as 0", lambda p, m: utf16(p), (quelm.SettingsError, "UTF-16")),
    ("a 70 MiB file was read", lambda p, m: seventy_mib(p), (quelm.SettingsError, "64 MiB")),
    ("write replaced a link and split a hard link", lambda p, m: write_keeps_links(p), (True, 2, True)),
    ("an interrupted frame left its temporary folder", lambda p, m: no_temporary_files(p, m), []),
    ("a busy or stopped renderer blocked every thread", lambda p, m: frames_from_threads_at_once(), (360000, 121)),
]


@pytest.mark.parametrize("fault,call,now", FAULTS, ids=[f[0] for f in FAULTS])
def test_fault(fault, call, now, tmp_path, monkeypatch):
    if isinstance(now, tuple) and now and isinstance(now[0], type) and issubclass(now[0], BaseException):
        with pytest.raises(now[0]) as caught:
            call(tmp_path, monkeypatch)
        assert now[1] in str(caught.value)
    else:
        assert call(tmp_path, monkeypatch) == now

