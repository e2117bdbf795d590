"""What the package tells about itself: its version, the programs' own, and the PEP 561 marker that
type checkers look for beside it."""
import os

import quelm

from conftest import render_tool


def test_the_version_is_the_renderers():
    r = render_tool(["--version"])
    assert r.returncode == 0, r.stderr
    assert r.stdout.decode() == f"quelm-render {quelm.__version__}\n"
    assert "__version__" in quelm.__all__


def test_the_package_is_marked_as_typed():
    marker = os.path.join(os.path.dirname(quelm.__file__), "py.typed")
    assert os.path.isfile(marker)
