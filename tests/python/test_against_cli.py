"""The module and quorvane-cli on one table of cases: the same matches in
the same order, the same counts, nearest combinations and statements, and
run_jobs giving the command's --jobs lines byte for byte."""

import json
import random
from decimal import Decimal

import pytest

import quorvane
from conftest import cli, cli_json, named

LONG = [str(100 + 7 * i) for i in range(45)]  # past 40 amounts: the search over reachable totals

# (name, amounts, sum, variance, the module's options, the command's options)
FIND_CASES = [
    ("three_amounts", ["10", "20", "30"], "30", "0", {}, []),
    ("max_one", ["10", "20", "30"], "30", "0", {"max": 1}, ["--max=1"]),
    ("no_match", ["10", "20"], "31", "0", {}, []),
    ("variance", ["10.00", "10.05"], "20", "0.06", {}, []),
    ("variance_too_small", ["10.00", "10.05"], "20", "0.05", {}, []),
    ("exact_decimal_test", ["10.10", "20.20"], "30.30", "0", {}, []),
    ("binary_only", ["10.10", "20.20"], "30.30", "0", {"binary_only": True}, ["--binary-only"]),
    ("items", ["5", "10", "15", "20", "25"], "30", "0", {"items": (2, 2)}, ["--items=2..2"]),
    ("items_text", ["5", "10", "15", "20", "25"], "30", "0", {"items": "3.."}, ["--items=3.."]),
    ("decimal_comma", ["10,50", "19,50", "30"], "30", "0", {"decimal": ","}, ["--decimal=,"]),
    ("clean", ["$1,000.00", "(250.00)", "750"], "750", "0", {"clean": True}, ["--clean"]),
    ("negative_and_ties", ["549755813888", "0.5", "0.5"], "549755813889", "0", {}, []),
    ("twenty_amounts", [str(i) for i in range(1, 21)], "40", "0", {"max": 50}, ["--max=50"]),
    ("long_list", LONG, "1000", "0", {"max": 20}, ["--max=20"]),
    ("discount", ["1337.30", "618.24", "250.00"], "1928.79", "0", {"discount": "2"}, ["--discount=2"]),
    ("fee", ["10", "20", "30"], "25", "0", {"fee": "7.50"}, ["--fee=7.50"]),
]
# The options --nearest refuses beside it.
NOT_WITH_NEAREST = ("discount", "fee")


def cli_args(amounts, sum, variance, options, limit="--limit=10000"):
    return [f"--sum={sum}", f"--variance={variance}", limit, *options, "--", *amounts]


def as_cli_object(match):
    """A Match as the command writes it (two decimals, the separator given)."""
    return {"combination": match.combination, "rows": list(match.rows), "texts": list(match.texts)}


@pytest.mark.parametrize("amounts,sum,variance,options,cli_options", named(FIND_CASES))
def test_find_lists_the_commands_matches_in_its_order(amounts, sum, variance, options, cli_options):
    status, lines = cli_json(*cli_args(amounts, sum, variance, cli_options))
    listed = [line for line in lines if "summary" not in line]
    separator = options.get("decimal", ".")
    matches = quorvane.find(amounts, sum, variance, **options)
    found = list(matches)
    assert [m.number for m in found] == [line["match"] for line in listed]
    assert [as_cli_object(m) for m in found] == [
        {"combination": l["combination"], "rows": l["rows"], "texts": l["texts"]} for l in listed]
    def value(text):
        return Decimal(text.replace(separator, "."))

    assert [m.values for m in found] == [tuple(value(v) for v in l["values"]) for l in listed]
    assert [m.total for m in found] == [value(l["total"]) for l in listed]
    assert [m.discounted for m in found] == [tuple(l.get("discounted", ())) for l in listed]
    assert [m.fee for m in found] == [value(l["fee"]) if "fee" in l else None for l in listed]
    summary = dict(lines[-1])
    del summary["summary"]
    assert matches.summary == summary
    assert status == (0 if found else 1)


@pytest.mark.parametrize("amounts,sum,variance,options,cli_options",
                         named([c for c in FIND_CASES if "max" not in c[4]]))
def test_count_is_the_commands_count(amounts, sum, variance, options, cli_options):
    _, lines = cli_json("--count", *cli_args(amounts, sum, variance, cli_options))
    assert quorvane.count(amounts, sum, variance, **options) == lines[-1]["matches"]


def test_count_of_thirty_ones_is_thirty_choose_fifteen():
    assert quorvane.count(["1"] * 30, "15") == 155117520


@pytest.mark.parametrize("amounts,sum,variance,options,cli_options",
                         named([c for c in FIND_CASES if "max" not in c[4] and c[1] is not LONG
                               and not any(k in c[4] for k in NOT_WITH_NEAREST)]))
def test_nearest_is_the_commands_nearest(amounts, sum, variance, options, cli_options):
    _, lines = cli_json("--nearest=4", *cli_args(amounts, sum, variance, cli_options))
    separator = options.get("decimal", ".")
    near = quorvane.nearest(amounts, sum, 4, variance, **options)
    expected = [l for l in lines if "summary" not in l]
    assert [(n.number, n.combination, list(n.rows), n.difference, n.matches) for n in near] == [
        (l["nearest"], l["combination"], l["rows"], Decimal(l["difference"].replace(separator, ".")), l["matches"])
        for l in expected]


STATEMENT_CASES = [
    ("two_sums", ["10", "20", "30", "5", "5"], ["30", "10"], {}, []),
    ("one_unmatched", ["10", "20", "30"], ["30", "7"], {}, []),
    ("candidates", ["1", "2", "3", "4", "5", "6"], ["6", "9"], {"candidates": 3}, ["--candidates=3"]),
]


@pytest.mark.parametrize("amounts,sums,options,cli_options", named(STATEMENT_CASES))
def test_statement_is_the_commands_statement(amounts, sums, options, cli_options):
    _, lines = cli_json("--sums=" + ";".join(sums), "--limit=10000", *cli_options, "--", *amounts)
    result = quorvane.statement(amounts, sums, **options)
    assert [r.fields for r in result.sums] == [l for l in lines if "summary" not in l]
    summary = dict(lines[-1])
    del summary["summary"]
    assert result.summary == summary


def test_decimal_and_int_amounts_are_their_texts():
    texts = list(quorvane.find(["10.10", "20", "5"], "30.10"))
    given = list(quorvane.find([Decimal("10.10"), 20, Decimal("5")], Decimal("30.10")))
    assert given == texts
    assert given[0].texts == ("10.10", "20")


def test_floats_by_repr_when_asked():
    assert [m.texts for m in quorvane.find([10.1, 20.2], 30.3, floats="repr")] == [("10.1", "20.2")]


def random_jobs(count, seed):
    """Jobs of every kind, good and bad, as JSON lines."""
    rng = random.Random(seed)
    jobs = []
    for i in range(count):
        amounts = [f"{rng.randint(1, 5000) / 100:.2f}" for _ in range(rng.randint(3, 14))]
        job = {"id": i, "amounts": amounts, "sum": amounts[0] if i % 3 else "12.34"}
        kind = i % 7
        if kind == 1:
            job["max"] = 2
        elif kind == 2:
            job["count"] = True
        elif kind == 3:
            job["nearest"] = 2
        elif kind == 4:
            job = {"id": i, "amounts": amounts, "sums": amounts[:2]}
        elif kind == 5:
            job["amounts"] = amounts + ["x"]
        elif kind == 6:
            job["variance"] = "0.05"
        jobs.append(json.dumps(job))
    jobs[5] = "not json"
    jobs[9] = '{"amounts":["1"],"sum":"1","csv":true}'
    return jobs


def test_run_jobs_gives_the_commands_jobs_lines_byte_for_byte():
    jobs = random_jobs(120, 36)
    _, out, _ = cli("--jobs", input="\n".join(jobs) + "\n")
    assert list(quorvane.run_jobs(jobs, lines=True)) == out.splitlines()
    assert list(quorvane.run_jobs(json.loads(j) if j.startswith("{") else j for j in jobs)) == \
        [json.loads(line) for line in out.splitlines()]


def test_run_jobs_takes_the_lines_of_a_file():
    import io

    jobs = random_jobs(30, 7)
    text = "\r\n".join(jobs) + "\n"
    _, out, _ = cli("--jobs", input=text)
    assert list(quorvane.run_jobs(io.StringIO(text, newline=""), lines=True)) == out.splitlines()


def test_run_job_numbers_its_line():
    result = quorvane.run_job({"amounts": ["10", "20", "30"], "sum": "30", "max": 1}, 7)
    assert json.dumps(result, separators=(",", ":")) == (
        '{"job":7,"exit":0,"matches":[{"match":1,"combination":4,"rows":[3],"texts":["30"],"values":["30.00"],'
        '"total":"30.00"}],"summary":{"total":"60.00","combination_total":"30.00","combination":"3 of 7",'
        '"status":"Success","matches":1}}')


def test_a_job_with_a_line_end_is_refused_as_two_lines_would_be():
    assert quorvane.run_job('{"amounts":["1"],\n"sum":"1"}') == {
        "job": 1, "error": "line 1 holds a line end: a job is one line"}


# (name, the statement's keyword options, the same as a job's keys)
STATEMENT_KEY_CASES = [
    ("labels", {"labels": ["a", "b", "c", "d", "e"]}, {"labels": ["a", "b", "c", "d", "e"]}),
    ("groups", {"groups": list("AABBB"), "sum_group": ["B", "A"]}, {"groups": list("AABBB"), "sum_group": ["B", "A"]}),
]


@pytest.mark.parametrize("options,keys", named(STATEMENT_KEY_CASES))
def test_a_statements_further_keys_are_the_jobs(options, keys):
    amounts, sums = ["10", "20", "30", "5", "5"], ["30", "10"]
    job = {"amounts": amounts, "sums": sums, "variance": "0", "decimal": ".", "limit": 10000, **keys}
    _, out, _ = cli("--jobs", input=json.dumps(job) + "\n")
    expected = json.loads(out)
    result = quorvane.statement(amounts, sums, **options)
    assert [r.fields for r in result.sums] == expected["sums"]
    assert result.summary == expected["summary"]


def test_find_gives_each_amount_its_label_as_the_job_does():
    job = {"amounts": ["1337.30", "618.24", "250.00"], "labels": ["INV-1", "INV-2", "INV-3"], "sum": "1955.54"}
    found = list(quorvane.find(job["amounts"], job["sum"], labels=job["labels"]))
    listed = quorvane.run_job(job)["matches"]
    assert [m.labels for m in found] == [tuple(l["labels"]) for l in listed] == [("INV-1", "INV-2")]
