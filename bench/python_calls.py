#!/usr/bin/python3
"""The time from Ctrl+C (SIGINT) to KeyboardInterrupt in a long search;
calls per second of a small search from Python (quorvane.find, the first
match of 8 amounts with cents, and quorvane.count) against one quorvane-cli
process per search, and 2,000 jobs of 30 amounts (a sum no combination
meets: every combination tested) in one process against a LocalCluster of
N worker processes (quorvane.dask.run_jobs).
    PYTHONPATH=BUILD/python bench/python_calls.py BUILD [CALLS] [WORKERS ...]
Everything runs on this machine; the figures go to standard output."""

import os
import random
import signal
import subprocess
import sys
import threading
import time

from distributed import Client, LocalCluster

import quorvane
import quorvane.dask

rng = random.Random(36)


def cents(n):
    return [f"{c // 100}.{c % 100:02d}" for c in (rng.randint(100, 99999) for _ in range(n))]


def rate(label, count, call):
    start = time.perf_counter()
    for _ in range(count):
        call()
    seconds = time.perf_counter() - start
    print(f"{label}: {count / seconds:,.0f} calls/s ({seconds * 1e6 / count:.0f} us a call)", flush=True)
    return seconds


def large_jobs(count):
    jobs = []
    for _ in range(count):
        amounts = cents(30)
        total = sum(int(a.replace(".", "")) for a in amounts)
        jobs.append({"amounts": amounts, "sum": f"{total // 200}.{total // 2 % 100:02d}5"})
    return jobs


def interrupt_delay(call):
    """Milliseconds from a SIGINT (sent by a thread) to the KeyboardInterrupt of `call`."""
    sent = []

    def send():
        sent.append(time.perf_counter())
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    timer = threading.Timer(0.2, send)
    timer.start()
    try:
        call()
    except KeyboardInterrupt:
        return (time.perf_counter() - sent[0]) * 1000
    finally:
        timer.join()
    raise RuntimeError("the call ended before the signal")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    workers = [int(w) for w in sys.argv[3:]] or [1, 2, 4]
    cli = os.path.join(build, "cli", "quorvane-cli")

    small = cents(8)
    small_sum = small[2]
    rate("quorvane.find, first match of 8 amounts", calls, lambda: next(quorvane.find(small, small_sum, max=1)))
    rate("quorvane.count, 8 amounts", calls, lambda: quorvane.count(small, small_sum))
    rate("quorvane.run_job, 8 amounts, max 1", calls,
         lambda: quorvane.run_job({"amounts": small, "sum": small_sum, "max": 1}))
    args = [cli, "--format=json", "--max=1", f"--sum={small_sum}", "--", *small]
    rate("quorvane-cli process, 8 amounts, --max=1", max(calls // 10, 1), lambda: subprocess.run(args, capture_output=True))

    ones = ["1"] * 30
    for label, call in [("a whole job listing 155 million matches", lambda: quorvane.run_job({"amounts": ones, "sum": "15"})),
                        ("a statement's search", lambda: quorvane.statement(ones + ["2"] * 10, [str(s) for s in range(15, 25)],
                                                                          candidates=100000, work=10**12))]:
        delays = sorted(interrupt_delay(call) for _ in range(10))
        print(f"SIGINT to KeyboardInterrupt, {label}: median {delays[5]:.1f} ms, most {delays[-1]:.1f} ms", flush=True)

    jobs = large_jobs(2000)
    start = time.perf_counter()
    expected = list(quorvane.run_jobs(jobs))
    one = time.perf_counter() - start
    print(f"2,000 jobs of 30 amounts, one process (quorvane.run_jobs): {one:.2f} s")

    for n in workers:
        with LocalCluster(n_workers=n, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            quorvane.dask.run_jobs(jobs[:50], client)  # the workers import the module first
            start = time.perf_counter()
            results = quorvane.dask.run_jobs(jobs, client)
            seconds = time.perf_counter() - start
            assert results == expected
            print(f"2,000 jobs of 30 amounts, LocalCluster of {n} workers: {seconds:.2f} s "
                  f"({one / seconds:.2f}x one process)")


# The workers of a LocalCluster import this file again: only the first process measures.
if __name__ == "__main__":
    main()
