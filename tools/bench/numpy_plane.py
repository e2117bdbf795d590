"""The per-dot geometry of plane-1M written with numpy as a researcher would, in float64: the
plane's 1000 x 1000 dots in the head frame, each dot's direction from each eye's centre, the
rotation into each eye's frame, two angles per eye and the disparities. The reference of the
benchmark's python-plane-1M: it does as much arithmetic per dot as the program's plane, and
nothing of its drawing.

Run on one thread (OMP_NUM_THREADS=1 and the like, set before numpy is imported); prints
"numpy-plane-1M median X ms".
"""
import math
import os
import statistics
import sys
import time

for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "NUMEXPR_NUM_THREADS"):
    os.environ.setdefault(_name, "1")

import numpy as np  # noqa: E402 - after the threads' limits

INTEROCULAR_CM = 7.0


def rotation(horizontal, vertical, torsion):
    """The head frame into an eye's: Fick's order, vertical, then horizontal, then torsion."""
    cv, sv = math.cos(vertical), math.sin(vertical)
    ch, sh = math.cos(horizontal), math.sin(horizontal)
    ct, st = math.cos(torsion), math.sin(torsion)
    rv = np.array([[cv, 0.0, sv], [0.0, 1.0, 0.0], [-sv, 0.0, cv]])
    rh = np.array([[ch, -sh, 0.0], [sh, ch, 0.0], [0.0, 0.0, 1.0]])
    rt = np.array([[1.0, 0.0, 0.0], [0.0, ct, st], [0.0, -st, ct]])
    return rt @ rh @ rv


def plane_geometry(across=1000, down=1000, distance=11.0, half_width=5.0, half_height=5.0, vergence=0.0):
    # The dots: a frontal plane straight ahead, x forward, y to the right, z down.
    y, z = np.meshgrid(np.linspace(-half_width, half_width, across),
                       np.linspace(-half_height, half_height, down), indexing="ij")
    dots = np.stack([np.full_like(y, distance), y, z], axis=-1).reshape(-1, 3)
    angles = {}
    for eye, side in (("left", -1.0), ("right", 1.0)):
        centre = np.array([0.0, side * INTEROCULAR_CM / 2, 0.0])
        direction = dots - centre
        direction /= np.linalg.norm(direction, axis=1, keepdims=True)
        # Each eye turned in by half the vergence.
        in_eye = direction @ rotation(-side * vergence / 2, 0.0, 0.0).T
        horizontal = np.arctan2(in_eye[:, 1], in_eye[:, 0])
        vertical = np.arctan2(in_eye[:, 2], np.hypot(in_eye[:, 0], in_eye[:, 1]))
        angles[eye] = (horizontal, vertical)
    disparity_h = angles["left"][0] - angles["right"][0]
    disparity_v = angles["left"][1] - angles["right"][1]
    return dots, angles, disparity_h, disparity_v


def main(repetitions=15):
    plane_geometry()
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        plane_geometry()
        times.append(time.perf_counter() - start)
    print(f"numpy-plane-1M   median {statistics.median(times) * 1e3:10.3f} ms")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 15)
