#!/usr/bin/python3
"""quelm-render --csv as a script reads it, under a locale whose decimal separator is a comma:
Python's csv module and numpy.genfromtxt load both files, their ".pla"/".epi" columns give the
export's rows, and a few values are those worked out by hand."""
import csv
import locale
import math
import os
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

import numpy

RENDER = sys.argv[1]
ANGLES = ["left_h", "left_v", "right_h", "right_v", "disparity_h", "disparity_v"]
PLANE_COLUMNS = ["i", "j", "x_cm", "y_cm", "z_cm", "pla_left_h", "pla_left_v", "pla_right_h",
                 "pla_right_v"] + ANGLES
EPI_COLUMNS = ["plane", "sample", "epi_left_h", "epi_left_v", "epi_right_h", "epi_right_v"] + ANGLES

# Eyes straight ahead, Fick, the plane 11 cm ahead with 10 × 10 dots 5 cm either side of centre.
STRAIGHT = """[target_plane]
plane_x=44
plane_num_x=10
plane_num_y=10
[options]
use_fick=1
use_hh=0
"""
# 20 degrees of convergence, "HH", the plane's 9 × 9 dots locked to the fixation point.
CONVERGED = """[eye_position]
HG=40
[target_plane]
plane_num_x=9
plane_num_y=9
fixtion_lock=1
[options]
show_plane_disp=1
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def export_number(value, separator):
    """The export's "##.000": three decimals, an exact half away from zero, no zero before the
    separator, no minus sign on a value that rounds to zero."""
    d = Decimal(value).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)
    text = f"{abs(d):f}"
    if text.startswith("0"):
        text = text[1:]
    if d != 0 and d < 0:
        text = "-" + text
    return text.replace(".", separator)


def export_row(values, separator):
    a, b, c, d = (export_number(v, separator) for v in values)
    return f"{a}  {b}   {c}   {d}"


def run(arguments, env):
    return subprocess.run([RENDER] + arguments, env=env, capture_output=True, text=True, timeout=120)


def load(path, columns):
    """Both readers; they must agree. Returns the rows as dicts of floats."""
    with open(path, "rb") as f:
        raw = f.read()
    lines = raw.split(b"\r\n")
    check(lines[-1] == b"" and b"\n" not in raw.replace(b"\r\n", b""),
          f"{path}: a row does not end in CR LF")
    with open(path, newline="") as f:
        table = list(csv.reader(f))
    check(table[0] == columns, f"{path}: header {table[0]}")
    rows = [dict(zip(columns, map(float, r))) for r in table[1:]]
    check(all(len(r) == len(columns) for r in table), f"{path}: rows of another length")
    if rows:
        array = numpy.atleast_1d(numpy.genfromtxt(path, names=True, delimiter=","))
        check(list(array.dtype.names) == columns, f"{path}: numpy names {array.dtype.names}")
        check(len(array) == len(rows), f"{path}: numpy reads {len(array)} rows, csv {len(rows)}")
        for name in columns:
            check(numpy.array_equal(array[name], [r[name] for r in rows]), f"{path}: numpy differs in {name}")
    return rows


def export_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    return text.split("\r\n")[:-1] if text else []


def check_rows(rows, lines, prefix, name, separator):
    check(len(rows) == len(lines), f"{name}: {len(rows)} csv rows, {len(lines)} export rows")
    for row, line in zip(rows, lines):
        values = [row[prefix + k] for k in ("left_h", "left_v", "right_h", "right_v")]
        if export_row(values, separator) != line:
            check(False, f"{name}: {values} do not give the row '{line}'")
            break
    for row in rows:
        check(row["disparity_h"] == row["left_h"] - row["right_h"]
              and row["disparity_v"] == row["left_v"] - row["right_v"], f"{name}: disparity is not left minus right")


def main():
    work = tempfile.mkdtemp()
    locales = os.path.join(work, "locales")
    os.mkdir(locales)
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(locales, "de_DE.UTF-8")],
                   check=True, capture_output=True)
    env = dict(os.environ, LOCPATH=locales, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    os.environ.update(LOCPATH=locales, LC_ALL="de_DE.UTF-8")
    locale.setlocale(locale.LC_ALL, "")
    check(locale.localeconv()["decimal_point"] == ",", "the comma locale is not in force")

    def path(name):
        return os.path.join(work, name)

    for name, settings in (("straight", STRAIGHT), ("converged", CONVERGED)):
        with open(path(name + ".ini"), "w") as f:
            f.write(settings)
        r = run(["--settings", path(name + ".ini"), "--display-size", "600x500", "--export", path(name),
                 "--csv", path(name)], env)
        check(r.returncode == 0 and r.stderr == "", f"{name}: quelm-render failed: {r.stderr}")

    # Every row of both files against the export of the same run, written with the comma.
    planes = {}
    for name in ("straight", "converged"):
        planes[name] = load(path(name + "-plane.csv"), PLANE_COLUMNS)
        check_rows(planes[name], export_lines(path(name + ".pla")), "pla_", name + ".pla", ",")
        epi = load(path(name + "-epipolar.csv"), EPI_COLUMNS)
        check_rows(epi, export_lines(path(name + ".epi")), "epi_", name + ".epi", ",")
        check(all(r["left_h"] == r["epi_left_h"] and r["right_v"] == r["epi_right_v"] for r in epi),
              f"{name}: an epipolar row's exact angles differ from its fields")
        if name == "straight":
            straight_epi = epi

    # The first dot at (11, -5, -5): its row, and its exact angles in the left eye rather than
    # those of its pixel (192, -87) at 1250 pixels per unit about (300, 250).
    first = planes["straight"][0]
    check(export_lines(path("straight.pla"))[0] == "-7,776  24,264   -37,694   19,782", "straight: first row")
    check((first["i"], first["j"], first["x_cm"], first["y_cm"], first["z_cm"]) == (0, 0, 11, -5, -5),
          f"straight: first dot {first}")
    h = math.atan(-1.5 / 11)
    check(abs(first["left_h"] - math.degrees(h)) < 1e-9, f"straight: left_h {first['left_h']}")
    check(abs(first["left_v"] + math.degrees(math.atan(math.cos(h) * -5 / 11))) < 1e-9, "straight: left_v")
    check(first["pla_left_h"] == (192 - 300) / 1250 * 90 and first["pla_left_v"] == (250 + 87) / 1250 * 90,
          "straight: the left eye's fields are not those of its pixel")
    check(round(first["right_h"], 3) == -37.694 and round(first["right_v"], 3) == 19.782, "straight: right eye")
    check(len(planes["straight"]) == 100 and planes["straight"][10]["i"] == 1, "straight: rows column by column")

    # Both eyes straight ahead see every epipolar sample alike: no disparity; sample i lies 3i
    # degrees along plane j, which lies 5j degrees up. Inside 21.6 degrees either side and 18 up
    # and down: samples -7 … 7 of planes -3 … 3.
    check(len(straight_epi) == 15 * 7, f"straight: {len(straight_epi)} epipolar rows")
    for r in straight_epi:
        if not (r["disparity_h"] == 0 and r["disparity_v"] == 0 and abs(r["left_h"] - 3 * r["sample"]) < 1e-9
                and abs(r["left_v"] - 5 * r["plane"]) < 1e-9):
            check(False, f"straight: epipolar row {r}")
            break

    # Converged 20 degrees: the middle dot sits at the fixation point 3.5 / tan 10° = 19.8496 cm
    # ahead, written as 19.85, so both eyes see it almost straight ahead, with almost no
    # disparity; every dot of the middle column, midway between the eyes, has no vertical one.
    middle = [r for r in planes["converged"] if r["i"] == 4 and r["j"] == 4][0]
    check((middle["x_cm"], middle["y_cm"], middle["z_cm"]) == (19.85, 0, 0), f"converged: middle dot {middle}")
    check(abs(middle["left_h"]) < 1e-3 and abs(middle["disparity_h"]) < 1e-3 and abs(middle["disparity_v"]) < 1e-9,
          f"converged: middle dot {middle}")
    check(all(abs(r["disparity_v"]) < 1e-9 for r in planes["converged"] if r["i"] == 4),
          "converged: vertical disparity in the middle column")

    # Without --export the same comma-separated bytes and no other file.
    os.mkdir(path("only"))
    r = run(["--settings", path("straight.ini"), "--display-size", "600x500", "--csv", path("only/straight")], env)
    check(r.returncode == 0, f"--csv alone failed: {r.stderr}")
    check(sorted(os.listdir(path("only"))) == ["straight-epipolar.csv", "straight-plane.csv"],
          f"--csv alone wrote {os.listdir(path('only'))}")
    for suffix in ("-plane.csv", "-epipolar.csv"):
        with open(path("only/straight" + suffix), "rb") as a, open(path("straight" + suffix), "rb") as b:
            check(a.read() == b.read(), f"--csv alone gives other bytes in {suffix}")

    # A folder that is not there: the files are refused, nothing is left behind.
    r = run(["--csv", path("missing/run")], env)
    check(r.returncode == 1 and "missing/run-plane.csv" in r.stderr and "missing/run-epipolar.csv" in r.stderr,
          f"missing folder: {r.returncode} {r.stderr}")
    check(not os.path.exists(path("missing")), "missing folder: something was made")
    r = run(["--csv="], env)
    check(r.returncode == 2 and "--csv needs a value" in r.stderr, f"empty --csv: {r.returncode} {r.stderr}")

    subprocess.run(["rm", "-rf", work], check=True)
    for f in failures:
        print("FAIL:", f)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
