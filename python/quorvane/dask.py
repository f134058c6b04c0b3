"""A batch of quorvane jobs on Dask's distributed scheduler.

    >>> import quorvane.dask
    >>> results = quorvane.dask.run_jobs(jobs)                     # a LocalCluster of this machine
    >>> from distributed import Client
    >>> results = quorvane.dask.run_jobs(jobs, Client("tcp://scheduler:8786"))

Each job is ``quorvane.run_job`` on a worker; the results come back in the
input's order, each numbered by its position as ``quorvane-cli --jobs``
numbers its lines, so they equal the command's result lines one for one,
whatever the number of workers.
"""

from __future__ import annotations

from typing import Any, List, Optional

import quorvane

__all__ = ["run_jobs"]


def _run_numbered(pair) -> dict:
    number, job = pair
    return quorvane.run_job(job, number)


def run_jobs(jobs: Any, client: Any = None, *, partitions: Optional[int] = None) -> List[dict]:
    """Runs ``jobs`` (a ``dask.bag.Bag`` of jobs, or any iterable of jobs:
    dicts or their JSON texts) on ``client`` (a ``distributed.Client``;
    None starts a ``LocalCluster`` of this machine's cores for the call and
    closes it after) and gives their result objects in the input's order.
    ``partitions``: how many pieces an iterable is cut into (default: four
    per worker thread)."""
    import dask.bag
    from distributed import Client, LocalCluster

    own = None
    if client is None:
        cluster = LocalCluster(processes=True, threads_per_worker=1, dashboard_address=None)
        own = (cluster, Client(cluster))
        client = own[1]
    try:
        if isinstance(jobs, dask.bag.Bag):
            bag = _numbered(jobs, client)
        else:
            items = list(jobs)
            if partitions is None:
                threads = sum(client.nthreads().values()) or 1
                partitions = max(1, min(len(items), 4 * threads))
            bag = dask.bag.from_sequence(list(enumerate(items, 1)), npartitions=partitions)
        return bag.map(_run_numbered).compute(scheduler=client)
    finally:
        if own is not None:
            own[1].close()
            own[0].close()


def _numbered(bag, client):
    """The jobs of a bag as (position from 1, job) in the bag's order: the
    length of each partition first, so that each knows where it begins."""
    import dask
    import dask.bag

    lengths = bag.map_partitions(lambda part: [len(list(part))]).compute(scheduler=client)
    starts, at = [], 1
    for n in lengths:
        starts.append(at)
        at += n
    number = dask.delayed(lambda part, start: list(enumerate(part, start)), pure=True)
    return dask.bag.from_delayed([number(p, s) for p, s in zip(bag.to_delayed(), starts)])
