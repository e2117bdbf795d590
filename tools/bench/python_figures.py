"""The Python module's figures for ./bench.sh (scripts/bench_python.sh runs them), each printed as
the benchmark prints its own: "NAME median X ms", or frames per second and megabytes.

  python_figures.py render [REPETITIONS]   quelm.render of plane-1M at 1920 x 1080 (arrays,
                                           pictures and texts), median of the repetitions
  python_figures.py sweep STORE            24 frames of plane-1M (eye_position.HG 0 to 46) into a
                                           Zarr store on this machine's cores, three times;
                                           frames per second (the median) and the peak memory
                                           above the process's own
  python_figures.py dask STORE WORKERS...  the same sweep through a distributed.LocalCluster of
                                           each number of workers, one thread each, every worker
                                           held to its share of the cores
"""
import os
import shutil
import statistics
import sys
import time

import quelm
from quelm import _sweep

HERE = os.path.dirname(os.path.abspath(__file__))
PLANE_1M = os.path.join(HERE, "plane-1M.ini")
DISPLAY = (1920, 1080)
# quelm-render --grid eye_position.HG=0:46:24 draws the same frames.
AXES = {"eye_position.HG": list(range(0, 48, 2))}


def render(repetitions=15):
    settings = quelm.Settings.read(PLANE_1M)
    quelm.render(settings, display_size=DISPLAY)
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        result = quelm.render(settings, display_size=DISPLAY)
        del result  # freed inside the time, as a loop over frames frees the one before
        times.append(time.perf_counter() - start)
    print(f"python-plane-1M  median {statistics.median(times) * 1e3:10.3f} ms")


def _status(field):
    """A /proc/self/status field in bytes."""
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise RuntimeError(f"no {field} in /proc/self/status")


def _frame_bytes():
    """A frame's arrays: the Dataset's variables of one frame."""
    across, down, planes, samples = quelm._quelm.index_ranges(quelm.Settings.read(PLANE_1M).to_bytes())
    plane = len(_sweep.PLANE_VARIABLES) * across * down
    epipolar = len(_sweep.EPIPOLAR_VARIABLES) * max(2 * planes + 1, 0) * (2 * samples + 1)
    return 8 * (plane + epipolar)


def _timed_sweep(store, client=None):
    start = time.perf_counter()
    quelm.sweep(PLANE_1M, AXES, display_size=DISPLAY, client=client, store=store, progress=False)
    return time.perf_counter() - start


def sweep(store, runs=3):
    quelm.render(display_size=(200, 200))
    own = _status("VmRSS")
    took, peaks = [], []
    for run in range(runs):
        # The peak from here on: writing 5 sets the high-water mark to the present size.
        with open("/proc/self/clear_refs", "w") as f:
            f.write("5")
        path = f"{store}-{run}"
        took.append(_timed_sweep(path))
        peaks.append(_status("VmHWM") - own)
        shutil.rmtree(path)
    frames = len(AXES["eye_position.HG"])
    frame = _frame_bytes()
    print(f"python-sweep-24  {frames / statistics.median(took):10.3f} frames/s (median of {runs} runs: "
          f"{', '.join(f'{t:.2f}' for t in took)} s)")
    # The figure is the first sweep's; the later ones start from the heap the first one left.
    print(f"python-sweep-24  {peaks[0] / 2**20:10.0f} MB above the process's own "
          f"({peaks[0] / frame:.2f} frames' arrays of {frame / 2**20:.0f} MB; the later sweeps "
          f"{', '.join(f'{p / 2**20:.0f}' for p in peaks[1:])} MB)")


class _Share:
    """Holds a worker, every thread of its process, to its share of the cores (worker k of n: the
    k-th of n near-equal runs of the cores the client may use); threads made later inherit it."""

    name = "quelm-bench-cores"

    def __init__(self, cores, workers):
        self.cores, self.workers = list(cores), workers

    def setup(self, worker):
        k = int(worker.name)
        share = self.cores[k * len(self.cores) // self.workers:(k + 1) * len(self.cores) // self.workers]
        for task in os.listdir("/proc/self/task"):
            try:
                os.sched_setaffinity(int(task), share)
            except ProcessLookupError:
                pass


def dask(store, counts):
    from distributed import Client, LocalCluster

    cores = sorted(os.sched_getaffinity(0))
    for n in counts:
        with LocalCluster(n_workers=n, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            client.register_worker_plugin(_Share(cores, n))
            shares = client.run(lambda: len(os.sched_getaffinity(0)))
            # The workers' first frames (the module imported, its threads started) are not timed.
            quelm.sweep(PLANE_1M, {"eye_position.HG": list(range(2 * n))}, display_size=DISPLAY, client=client,
                        store=f"{store}-warm-{n}", progress=False)
            took = _timed_sweep(f"{store}-{n}", client)
            frames = len(AXES["eye_position.HG"])
            name = f"dask-{n}-worker" + ("s" if n > 1 else "")
            print(f"{name:<16} {frames / took:10.3f} frames/s ({took:.2f} s; cores per worker: "
                  f"{', '.join(str(c) for c in sorted(shares.values()))})")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "render":
        render(int(sys.argv[2]) if len(sys.argv) > 2 else 15)
    elif command == "sweep":
        sweep(sys.argv[2])
    elif command == "dask":
        dask(sys.argv[2], [int(n) for n in sys.argv[3:]])
    else:
        sys.exit(__doc__)
