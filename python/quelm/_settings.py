"""The settings file as a document: its bytes kept, values read and changed key by key."""
from __future__ import annotations

import errno
import math
import numbers
import os
from typing import Iterator, List, Optional, Tuple, Union

from . import _quelm

SettingsError = _quelm.SettingsError

# (section, key, kind, default) in the file's order.
_KEYS = _quelm.keys()


def _key(name):
    """The table's entry for "SECTION.KEY", matched as the settings file's reader matches names; a
    name that is none gets --set's own message."""
    if not isinstance(name, str):
        raise SettingsError(f"a key is named by a text 'SECTION.KEY', not by {name!r}")
    entry = _quelm.find_key(name)
    if entry is not None:
        return entry
    if "." not in name:
        raise SettingsError(f"'{name}' is not a key's name: keys are named SECTION.KEY, as in the file")
    _quelm.check(name, "")
    raise SettingsError(f"there is no key {name!r}")


def _name(entry):
    return f"{entry[0]}.{entry[1]}"


def _text(entry, value):
    """The text the file holds for a value given from Python."""
    section, key, kind, _ = entry
    if isinstance(value, str):
        # The file's reader ends a value at a NUL: the text after it would be lost unseen.
        if "\0" in value:
            raise SettingsError(f"{_name(entry)} takes a text without a NUL character, not {value!r}")
        return value
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        v = float(value)
        if not math.isfinite(v):
            raise SettingsError(f"{_name(entry)} takes a finite number, not {value!r}")
        if kind != "text":
            if not v.is_integer():
                raise SettingsError(f"{_name(entry)} takes an integer, not {value!r}")
            return str(int(v))
        text = _quelm.number_text(section, key, v)
        # A field that takes whole numbers writes a number rounded; the program would refuse the
        # number as it was given, so it is refused here rather than changed.
        if not v.is_integer() and "." not in text:
            raise SettingsError(f"{_name(entry)} takes a whole number, not {value!r}")
        return text
    raise SettingsError(f"{_name(entry)} takes a number or a text, not {type(value).__name__} {value!r}")


def _checked(name, value):
    """(section, key, text) of a value that quelm-render --set would take."""
    entry = _key(name)
    return _quelm.check(_name(entry), _text(entry, value))


Value = Union[int, float, str, bool]


class Settings:
    """A settings file: `Settings()` is the defaults (an empty file), `Settings.read(path)` a file
    as it stands. Keys are named "SECTION.KEY" as in the file, in any case.

    Parameters
    ----------
    data : bytes, str, os.PathLike or Settings, optional
        A settings file's bytes, the path of one (read as `Settings.read` reads it), or another
        Settings; by default an empty file, every key at its default. A number is a TypeError.
    """

    def __init__(self, data: Union[bytes, bytearray, memoryview, str, "os.PathLike[str]", "Settings"] = b""):
        """`data` is a settings file's bytes, the path of one (read as `Settings.read` reads it),
        another Settings, or nothing (every key at its default)."""
        if isinstance(data, Settings):
            data = data.to_bytes()
        elif isinstance(data, (str, os.PathLike)):
            data = Settings.read(data).to_bytes()
        # bytes(n) of a number would make n NUL bytes: a settings file is bytes, never a size.
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError(f"a settings file is bytes or a path, not {type(data).__name__}")
        self._document = _quelm.Document(bytes(data))

    @classmethod
    def read(cls, path: Union[str, bytes, "os.PathLike[str]"]) -> "Settings":
        """The file as the program reads it: a named pipe, a socket, more than 64 MiB or a text
        in UTF-16 or UTF-32 is refused with the program's reason."""
        name = os.fsencode(path)
        outcome, data, reason = _quelm.read_settings_file(name)
        if outcome == "missing":
            raise FileNotFoundError(errno.ENOENT, os.strerror(errno.ENOENT), os.fsdecode(name))
        if outcome != "read":
            raise SettingsError(f"cannot read the settings file '{os.fsdecode(name)}': {reason}")
        return cls(data)

    def write(self, path: Union[str, bytes, "os.PathLike[str]"]) -> None:
        """Writes the file whole, as the program writes its own: a failure leaves the earlier
        file in place, and a link, a hard link, the owner, the group and the mode are kept."""
        _quelm.replace_file(os.fsencode(path), self.to_bytes())

    def to_bytes(self) -> bytes:
        """The file's bytes, every byte not changed as it was read."""
        return self._document.bytes()

    __bytes__ = to_bytes

    def copy(self) -> "Settings":
        return Settings(self.to_bytes())

    def __getitem__(self, name: str) -> Union[int, str]:
        """The value the program takes: the file's, or the key's default when the file has none (and,
        for an integer key, when its text is no integer)."""
        section, key, kind, default = _key(name)
        raw = self._document.value(section, key)
        if raw is None:
            return default
        text = raw.decode("utf-8", "replace")
        if kind == "text":
            return text
        number = _quelm.read_integer(text)
        return default if number is None else number

    def __setitem__(self, name: str, value: Value) -> None:
        """Sets a key's value, checked as quelm-render --set checks it (SettingsError otherwise);
        selecting a button of a pair clears the other."""
        section, key, text = _checked(name, value)
        self._document.set_value(section, key, text.encode("utf-8"))
        # Selecting one button of a pair clears the other, as in the program and with --set.
        partner = _quelm.partner(f"{section}.{key}")
        if partner is not None and _quelm.read_integer(text) == 1:
            other_section, other_key, _, _ = _key(partner)
            self._document.set_value(other_section, other_key, b"0")

    def get(self, name: str, default: Optional[str] = None) -> Optional[str]:
        """The text the file holds for the key, or `default` when it holds none."""
        section, key, _, _ = _key(name)
        raw = self._document.value(section, key)
        return default if raw is None else raw.decode("utf-8", "replace")

    def keys(self) -> List[str]:
        """Every key's name, in the file's order."""
        return [_name(entry) for entry in _KEYS]

    def __iter__(self) -> Iterator[str]:
        return iter(self.keys())

    def __len__(self) -> int:
        return len(_KEYS)

    def __contains__(self, name: object) -> bool:
        try:
            _key(name)
        except SettingsError:
            return False
        return True

    def items(self) -> List[Tuple[str, Union[int, str]]]:
        return [(name, self[name]) for name in self.keys()]

    def __eq__(self, other):
        return isinstance(other, Settings) and self.to_bytes() == other.to_bytes()

    def __repr__(self):
        changed = [n for n in self.keys() if self.get(n) is not None]
        return f"<quelm.Settings: {len(changed)} of {len(_KEYS)} keys in the file>"
