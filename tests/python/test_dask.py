"""quelm.sweep on a real Dask cluster on the loopback: a scheduler and two worker processes started
here, a grid of 24 frames equal to the local run, a worker killed in the middle of the grid whose
frames Dask draws again, and a scheduler that goes away."""
import json
import os
import signal
import subprocess
import sys
import threading
import time

import pytest

distributed = pytest.importorskip("distributed")

import quelm  # noqa: E402

DASK = "/usr/bin/dask"
AXES = {"eye_position.HG": [0, 8, 16], "eye_position.HV": [-20, -10, 10, 20], "options.use_fick": [0, 1]}
SIZE = (320, 240)


def base(dots=6):
    s = quelm.Settings()
    s["target_plane.plane_num_x"] = dots
    s["target_plane.plane_num_y"] = dots
    return s


def wait_for(condition, what, timeout=120):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"no {what} within {timeout} s")
        time.sleep(0.05)


class Cluster:
    def __init__(self, folder, workers, without_quelm=0):
        self.folder = folder
        self.processes = []
        self.file = str(folder / "scheduler.json")
        if os.path.exists(self.file):  # a cluster of the same test before this one
            os.remove(self.file)
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join(p for p in sys.path if p)
        env.pop("DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT", None)
        self.env = env
        self.scheduler = self.start("scheduler", [DASK, "scheduler", "--no-dashboard", "--no-show",
                                                  "--host", "127.0.0.1", "--port", "0",
                                                  "--scheduler-file", self.file])
        wait_for(lambda: os.path.exists(self.file) and os.path.getsize(self.file) > 0, "scheduler file")
        with open(self.file) as f:
            self.address = json.load(f)["address"]
        self.workers = [self.start(f"worker{k}", [DASK, "worker", self.address, "--no-nanny", "--no-dashboard",
                                                  "--nthreads", "1", "--host", "127.0.0.1",
                                                  "--name", f"w{k}"],
                                   bare=k >= workers - without_quelm) for k in range(workers)]

    def start(self, name, command, bare=False):
        log = open(self.folder / f"{name}.log", "wb")
        env = self.env
        if bare:  # a worker whose Python lacks the module
            package = os.path.dirname(os.path.dirname(os.path.abspath(quelm.__file__)))
            env = dict(env, PYTHONPATH=os.pathsep.join(p for p in sys.path
                                                        if p and os.path.abspath(p) != package))
        p = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             env=env, start_new_session=True)
        log.close()
        self.processes.append((name, p))
        return p

    def logs(self):
        return "\n".join(f"--- {n}\n" + (self.folder / f"{n}.log").read_text(errors="replace")[-3000:]
                         for n, _ in self.processes)

    def stop(self):
        for _, p in self.processes:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
        for _, p in self.processes:
            p.wait(timeout=60)


@pytest.fixture
def cluster(tmp_path):
    clusters = []

    def make(workers=2, without_quelm=0):
        c = Cluster(tmp_path, workers, without_quelm)
        clusters.append(c)
        return c

    yield make
    for c in clusters:
        c.stop()


def connect(c, workers):
    client = distributed.Client(c.address, timeout=30, set_as_default=False)
    try:
        client.wait_for_workers(workers, timeout=120)
    except Exception:
        client.close()
        raise AssertionError("the workers did not join:\n" + c.logs())
    return client


def sweep_in_background(settings, client, store=None, axes=AXES):
    """The grid on a thread of its own; the result gets "ds" or the "error" it raised."""
    result = {}

    def run():
        try:
            result["ds"] = quelm.sweep(settings, axes, display_size=SIZE, client=client, store=store,
                                       progress=False)
        except BaseException as e:  # noqa: B902 - the test looks at it
            result["error"] = e

    sweeping = threading.Thread(target=run)
    sweeping.start()
    return sweeping, result


def test_grid_on_the_cluster_equals_the_local_run(cluster):
    local = quelm.sweep(base(), AXES, display_size=SIZE)
    assert local["x_cm"].shape[:3] == (3, 4, 2)
    c = cluster()
    with connect(c, 2) as client:
        remote = quelm.sweep(base(), AXES, display_size=SIZE, client=client)
        ran = client.run(lambda: 1)
    assert len(ran) == 2
    assert remote.identical(local)


# Many light frames: the grid lasts long enough for a worker to be killed in its middle whatever
# the speed of the machine, and its arrays stay small.
KILL_AXES = dict(AXES, **{"eye_position.VV": list(range(-16, 17, 4))})


@pytest.mark.parametrize("into", ["memory", "store"])
def test_a_worker_killed_in_the_middle(cluster, tmp_path, into):
    # Into a store, the workers write their frames themselves, and the frame a killed worker was
    # drawing is drawn again whole. A grid that a fast machine finishes before the worker could be
    # killed proves nothing and is run again, on a new cluster, a few times at most.
    settings = base(dots=100)
    local = quelm.sweep(settings, KILL_AXES, display_size=SIZE)
    for attempt in range(3):
        killed = kill_a_worker_in_the_middle(cluster, tmp_path / f"s{attempt}.zarr" if into == "store" else None,
                                             settings)
        if killed is not None:
            break
    else:
        raise AssertionError("the grid was done three times before a worker could be killed in its middle")
    assert killed.load().identical(local)


def kill_a_worker_in_the_middle(cluster, store, settings):
    """The grid's Dataset after one of two workers was killed in its middle, or None when the grid
    was done before that could be."""
    c = cluster()
    with connect(c, 2) as client:
        sweeping, result = sweep_in_background(settings, client, store, KILL_AXES)
        victim = c.workers[0]
        address = {}

        def busy_and_some_done():
            if not sweeping.is_alive():
                return True
            info = client.scheduler_info()["workers"]
            done = client.run_on_scheduler(
                lambda dask_scheduler: sum(t.state == "memory" for t in dask_scheduler.tasks.values()))
            for a, w in info.items():
                if w.get("name") == "w0":
                    address["w0"] = a
            return done >= 1 and client.processing().get(address.get("w0"), ())

        wait_for(busy_and_some_done, "worker busy after a finished frame")
        if not sweeping.is_alive():
            assert "error" not in result, result.get("error")
            return None
        victim.send_signal(signal.SIGKILL)
        sweeping.join(timeout=600)
        assert not sweeping.is_alive()
        assert "error" not in result, result.get("error")
        assert victim.wait(timeout=60) == -signal.SIGKILL
        assert address["w0"] not in client.scheduler_info()["workers"]
    return result["ds"]


def test_a_scheduler_that_goes_away(cluster):
    settings = base(dots=300)
    c = cluster(workers=1)
    with connect(c, 1) as client:
        sweeping, result = sweep_in_background(settings, client)
        wait_for(lambda: any(client.processing().values()), "a frame in progress")
        os.killpg(c.scheduler.pid, signal.SIGKILL)
        sweeping.join(timeout=300)
        assert not sweeping.is_alive()
    assert isinstance(result.get("error"), quelm.ClusterError), result
    assert c.address in str(result["error"])


def test_a_worker_without_the_module_is_named_at_once(cluster):
    c = cluster(workers=2, without_quelm=1)
    with connect(c, 2) as client:
        with pytest.raises(quelm.ClusterError, match="cannot import quelm") as caught:
            quelm.sweep(base(), AXES, display_size=SIZE, client=client, progress=False)
        assert "No module named 'quelm'" in str(caught.value)
        # Nothing was given to the workers to draw.
        assert client.run_on_scheduler(lambda dask_scheduler: len(dask_scheduler.tasks)) == 0
