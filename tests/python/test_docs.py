"""docs/python.md's examples, run as written: every Python block of the page in order, as one
script, in a folder of its own; what they print is what the page says they print."""
import os
import re
import subprocess
import sys

DOCS = os.environ.get("QUELM_DOCS") or os.path.join(os.path.dirname(__file__), "..", "..", "docs", "python.md")


def blocks():
    with open(DOCS, encoding="utf-8") as f:
        return re.findall(r"^```python\n(.*?)^```$", f.read(), flags=re.M | re.S)


def test_the_examples_run_as_written(tmp_path):
    code = blocks()
    assert len(code) >= 5
    script = tmp_path / "examples.py"
    script.write_text("\n".join(code))
    env = dict(os.environ, MPLBACKEND="Agg")
    r = subprocess.run([sys.executable, str(script)], cwd=tmp_path, env=env, capture_output=True, text=True,
                       timeout=900, stdin=subprocess.DEVNULL)
    assert r.returncode == 0, r.stderr
    for name in ("converged.ini", "converged.png", "converged.pla", "disparity-field.png", "disparity-field.nc"):
        assert (tmp_path / name).stat().st_size > 0, name
    # A print whose comment says "→ TEXT" prints TEXT (up to a remark after a dash), in the order of
    # the page.
    expected = [c.split("# →", 1)[1].split(" — ")[0].strip() for block in code for c in block.splitlines()
                if "# →" in c]
    printed = iter(r.stdout.splitlines())
    for text in expected:
        assert any(line == text for line in printed), (text, r.stdout)
