"""quelm.Settings: the settings file's keys by name in any case, their values as the program reads
them, changes that keep every other byte, and the values quelm-render --set refuses."""
import gc
import os

import pytest

import quelm

FILE = b"; kept\r\n[Eye_Position]\r\nHG = 12\r\n\r\n[target_plane]\r\nplane_width=2,5\r\nplane_num_x=abc\r\n"


def test_defaults_are_an_empty_file():
    s = quelm.Settings()
    assert s.to_bytes() == b""
    assert len(s.keys()) == 54
    assert s.keys()[:2] == ["screen layout.main_top", "screen layout.main_left"]
    # The defaults of the settings file's table: integers as ints, texts as texts.
    assert (s["eye_position.HG"], s["options.setscale"], s["options.use_hh"]) == (0, 300, 1)
    assert s["target_plane.plane_width"] == "5"
    assert s.get("eye_position.HG") is None


@pytest.mark.parametrize("name", ["eye_position.HG", "EYE_POSITION.hg", " eye_position . HG "])
def test_names_in_any_case(name):
    s = quelm.Settings(FILE)
    assert s[name] == 12
    assert s.get(name) == "12"
    assert name in s


def test_values_as_the_program_reads_them():
    s = quelm.Settings(FILE)
    assert s["target_plane.plane_width"] == "2,5"  # a text as it stands
    assert s["target_plane.plane_num_x"] == "abc"
    assert s["eye_position.VV"] == 0  # missing: the default


@pytest.mark.parametrize("name,value,text", [
    ("eye_position.HG", 40, b"40"),
    ("eye_position.HG", 40.0, b"40"),
    ("eye_position.HG", "40", b"40"),
    ("options.use_fick", True, b"1"),
    ("target_plane.plane_width", 2.5, b"2.5"),
    ("target_plane.plane_width", 0.1 + 0.2, b"0.3"),  # as --sweep writes a number
    ("target_plane.plane_width", "7.25", b"7.25"),
    ("target_plane.plane_num_x", 31, b"31"),
])
def test_a_change_replaces_its_value_alone(name, value, text):
    s = quelm.Settings(FILE)
    s[name] = value
    data = s.to_bytes()
    section, key = name.split(".")
    if name == "eye_position.HG":
        assert data == FILE.replace(b"HG = 12", b"HG = " + text)
    else:
        assert quelm.Settings(data).get(name) == text.decode()
        assert data.startswith(FILE.split(b"plane_width")[0])


@pytest.mark.parametrize("name,value,named", [
    ("eye_position.nope", 1, "'nope'"),
    ("nope.HG", 1, "'nope'"),
    ("HG", 1, "HG"),
    ("eye_position.HG", 81, "eye_position.HG"),  # beyond its scroll bar
    ("eye_position.HG", -1, "eye_position.HG"),
    ("eye_position.HG", 1.5, "eye_position.HG"),
    ("eye_position.HG", "x", "eye_position.HG"),
    ("eye_position.HG", [1], "eye_position.HG"),
    ("options.use_fick", 2, "options.use_fick"),
    ("target_plane.plane_width", "wide", "target_plane.plane_width"),
    ("target_plane.plane_width", float("nan"), "target_plane.plane_width"),
    ("options.setscale", 59, "options.setscale"),
    # The field takes whole numbers: the program refuses "2.5" there, and so is 2.5.
    ("target_plane.plane_num_x", 2.5, "target_plane.plane_num_x"),
    # The file's reader would end the value at the NUL.
    ("target_plane.plane_width", "2\x005", "target_plane.plane_width"),
])
def test_refused_values(name, value, named):
    s = quelm.Settings(FILE)
    with pytest.raises(quelm.SettingsError) as caught:
        s[name] = value
    assert named in str(caught.value)
    assert s.to_bytes() == FILE


@pytest.mark.parametrize("name,partner", [
    ("options.use_fick", "options.use_hh"),
    ("options.use_hh", "options.use_fick"),
    ("eye_position.custom", "eye_position.use_donders"),
])
def test_selecting_a_button_clears_its_partner(name, partner):
    s = quelm.Settings()
    s[partner] = 1
    s[name] = 1
    assert (s[name], s[partner]) == (1, 0)
    # Clearing one selects nothing else, as in the program.
    s[name] = 0
    assert (s[name], s[partner]) == (0, 0)


def test_unknown_names_on_reading():
    with pytest.raises(quelm.SettingsError, match="'nope'"):
        quelm.Settings()["eye_position.nope"]
    assert "eye_position.nope" not in quelm.Settings()


def test_read_and_write_keep_the_bytes(tmp_path):
    path = tmp_path / "quelm.ini"
    path.write_bytes(FILE)
    s = quelm.Settings.read(path)
    s["options.dr_squares"] = 1
    out = tmp_path / "out.ini"
    s.write(out)
    assert out.read_bytes() == s.to_bytes()
    assert out.read_bytes().startswith(FILE)
    assert out.read_bytes().endswith(b"[options]\r\ndr_squares=1\r\n")
    assert quelm.Settings.read(out)["options.dr_squares"] == 1
    assert sorted(p.name for p in tmp_path.iterdir()) == ["out.ini", "quelm.ini"]


def test_the_file_read_outlives_its_bytes(tmp_path):
    # The settings read hold the bytes they were read from, which nothing else holds any more.
    path = tmp_path / "quelm.ini"
    path.write_bytes(FILE)
    s = quelm.Settings.read(path)
    gc.collect()
    bytes(1 << 20)  # memory freed is used again
    assert s["eye_position.HG"] == 12
    assert s.to_bytes() == FILE


@pytest.mark.parametrize("kind,reason", [
    ("pipe", "named pipe"),
    ("utf16", "UTF-16"),
    ("large", "64 MiB"),
    ("device", "64 MiB"),
])
def test_read_as_the_program_reads(tmp_path, kind, reason):
    path = tmp_path / "quelm.ini"
    if kind == "pipe":
        os.mkfifo(path)
    elif kind == "utf16":
        path.write_bytes(b"\xff\xfe" + "[eye_position]\nHG=10\n".encode("utf-16-le"))
    elif kind == "large":
        with open(path, "wb") as f:
            f.truncate(64 * 1024 * 1024 + 1)
    else:
        path = "/dev/zero"
    with pytest.raises(quelm.SettingsError) as caught:
        quelm.Settings.read(path)
    assert reason in str(caught.value) and str(path) in str(caught.value)
    with pytest.raises(FileNotFoundError):
        quelm.Settings.read(tmp_path / "none.ini")


def test_write_keeps_links_and_the_file(tmp_path):
    target = tmp_path / "target.ini"
    target.write_bytes(FILE)
    link = tmp_path / "link.ini"
    link.symlink_to(target)
    hard = tmp_path / "hard.ini"
    os.link(target, hard)
    s = quelm.Settings(FILE)
    s["options.dr_squares"] = 1
    s.write(link)
    assert link.is_symlink()
    assert target.read_bytes() == s.to_bytes() == hard.read_bytes()
    assert os.stat(target).st_nlink == 2


def test_a_settings_file_is_bytes_or_a_path(tmp_path):
    # A number would be a count of NUL bytes to bytes(); it is no settings file.
    with pytest.raises(TypeError):
        quelm.Settings(10**10)
    path = tmp_path / "quelm.ini"
    path.write_bytes(FILE)
    assert quelm.Settings(path) == quelm.Settings(str(path)) == quelm.Settings(FILE)
    with pytest.raises(FileNotFoundError):
        quelm.Settings(str(tmp_path / "HG=1"))
