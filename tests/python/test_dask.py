"""A batch on Dask's distributed scheduler: a LocalCluster of 4 worker
processes gives the results of one process, in the input's order."""

import json
import random

import pytest

import quorvane

distributed = pytest.importorskip("distributed")
dask_bag = pytest.importorskip("dask.bag")
import quorvane.dask  # noqa: E402


def jobs_of_thirty(count, seed=2000):
    rng = random.Random(seed)
    jobs = []
    for i in range(count):
        amounts = [f"{rng.randint(1, 100000) / 100:.2f}" for _ in range(30)]
        picked = rng.sample(amounts, 4)
        total = sum(int(a.replace(".", "")) for a in picked)
        job = {"id": i, "amounts": amounts, "sum": f"{total // 100}.{total % 100:02d}", "max": 3}
        if i % 10 == 3:
            del job["max"]
            job["count"] = True
        if i % 97 == 5:
            job["amounts"] = amounts[:29] + ["n/a"]
        jobs.append(job)
    return jobs


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=4, processes=True, threads_per_worker=1, dashboard_address=None)
    with distributed.Client(cluster) as c:
        yield c
    cluster.close()


def test_two_thousand_jobs_on_four_workers_equal_one_process(client):
    jobs = jobs_of_thirty(2000)
    expected = list(quorvane.run_jobs(jobs))
    assert quorvane.dask.run_jobs(jobs, client) == expected
    # The same lines as quorvane-cli --jobs would write.
    assert [r["job"] for r in expected] == list(range(1, 2001))
    assert sum("error" in r for r in expected) == sum(1 for i in range(2000) if i % 97 == 5)


def test_a_bag_keeps_its_order(client):
    jobs = [json.dumps(j) for j in jobs_of_thirty(60, seed=7)]
    bag = dask_bag.from_sequence(jobs, npartitions=7)
    assert quorvane.dask.run_jobs(bag, client) == list(quorvane.run_jobs(jobs))
