"""The search is lazy, runs without the GIL beside other threads, and stops
at Ctrl+C (a SIGINT, here sent by a thread of the test)."""

import os
import signal
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import quorvane

THIRTY_ONES = ["1"] * 30  # 155117520 matches for 15


def native_threads():
    return len(os.listdir("/proc/self/task"))


def settled_threads():
    """The process's threads once no earlier test's are still ending (the
    count has stood for 100 ms)."""
    count, stood = native_threads(), 0
    while stood < 5:
        time.sleep(0.02)
        now = native_threads()
        stood = stood + 1 if now == count else 0
        count = now
    return count


def wait_for_threads(count, limit=10.0):
    """The process's threads once they are down to `count` (or after `limit` seconds)."""
    end = time.monotonic() + limit
    while native_threads() > count and time.monotonic() < end:
        time.sleep(0.01)
    return native_threads()


def interrupt_soon(delay=0.2):
    timer = threading.Timer(delay, lambda: signal.pthread_kill(threading.main_thread().ident, signal.SIGINT))
    timer.start()
    return timer


def test_next_costs_one_match():
    before = settled_threads()
    matches = quorvane.find(THIRTY_ONES, "15")
    first = next(matches)
    # The first combination of 15 amounts in the run's order: the last 15.
    assert first.combination == (2**30 - 1) - (2**15 - 1)
    assert first.rows == tuple(range(16, 31))
    matches.close()
    assert wait_for_threads(before) == before


def test_the_second_match_follows_the_first():
    matches = quorvane.find(["10", "20", "30"], "30")
    assert [next(matches).rows, next(matches).rows] == [(3,), (1, 2)]
    with pytest.raises(StopIteration):
        next(matches)
    assert matches.summary["combination"] == "7 of 7"


@pytest.mark.parametrize("call", [
    lambda: quorvane.run_job({"amounts": THIRTY_ONES, "sum": "15"}),
    lambda: list(quorvane.find(THIRTY_ONES, "15")),
    lambda: quorvane.statement(THIRTY_ONES + ["2"] * 10, [str(s) for s in range(15, 25)], candidates=100000,
                               work=10**12),
], ids=["whole_job", "lazy_find", "statement"])
def test_sigint_from_a_thread_stops_the_search(call):
    before = settled_threads()
    # Soon: the whole job ends at its result's 64 MiB bound after about a
    # quarter of a second, which a later signal on a loaded machine misses.
    timer = interrupt_soon(0.03)
    with pytest.raises(KeyboardInterrupt):
        call()
    timer.join()
    # The search's own thread has ended: it stopped, it did not run on.
    assert wait_for_threads(before) == before


def test_threads_search_side_by_side_each_with_its_separator():
    def search(i):
        if i % 2:
            return [m.texts for m in quorvane.find(["10,10", "20,20", "5"], "30,30", decimal=",")]
        return [m.texts for m in quorvane.find(["10.10", "20.20", "5"], "30.30")]

    with ThreadPoolExecutor(8) as pool:
        results = list(pool.map(search, range(200)))
    assert results[0::2] == [[("10.10", "20.20")]] * 100
    assert results[1::2] == [[("10,10", "20,20")]] * 100
