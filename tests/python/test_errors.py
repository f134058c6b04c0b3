"""Every failure of a call as an exception of its own class, carrying what
the command's message says; a float refused with the reason."""

import json
from decimal import Decimal

import pytest

import quorvane
from conftest import cli, named

LONG_TEXT = "9" * 70 + "x"
E38 = "1" + "0" * 38

# (name, call, exception class, row, text, start of the message)
ERROR_CASES = [
    ("amount_no_number", lambda: quorvane.count(["10", "1/2x", "30"], "30"), quorvane.AmountError, 2, "1/2x",
     'amount 2 "1/2x" not added'),
    ("long_amount_keeps_its_whole_text", lambda: quorvane.count(["1", LONG_TEXT], "1"), quorvane.AmountError, 2,
     LONG_TEXT, "amount 2 "),
    ("sum_no_number", lambda: list(quorvane.find(["10"], "abc")), quorvane.AmountError, None, "abc",
     '--sum "abc"'),
    ("variance_no_number", lambda: quorvane.count(["10"], "10", "zz"), quorvane.AmountError, None, "zz",
     '--variance "zz"'),
    ("overflow_in_the_search", lambda: list(quorvane.find([E38, "-" + E38, E38], "0")), quorvane.AmountError,
     None, None, "the total of a combination"),
    ("limit_of_thirty", lambda: list(quorvane.find(["1"] * 31, "1", limit=None)), quorvane.LimitError, 31, "1",
     'amount 31 "1" not added: Maximum number of items reached'),
    ("empty_sum", lambda: quorvane.count(["1"], ""), quorvane.SumError, None, None, "Please Enter a Sum value"),
    ("items_backwards", lambda: quorvane.count(["1"], "1", items=(5, 2)), quorvane.OptionError, None, None, ""),
    ("max_zero", lambda: list(quorvane.find(["1"], "1", max=0)), quorvane.OptionError, None, None, ""),
    ("unknown_option", lambda: quorvane.statement(["1"], ["1"], frobnicate=True), quorvane.OptionError, None,
     None, ""),
]


@pytest.mark.parametrize("call,cls,row,text,message", named(ERROR_CASES))
def test_each_failure_raises_its_class(call, cls, row, text, message):
    with pytest.raises(cls) as caught:
        call()
    error = caught.value
    assert isinstance(error, quorvane.Error)
    assert error.message.startswith(message)
    assert error.result["error"] == error.message
    if hasattr(error, "row"):
        assert (error.row, error.text) == (row, text)


def test_a_float_is_refused_with_the_reason():
    with pytest.raises(TypeError, match="a binary float has lost the text"):
        quorvane.find(["10"], 10.10)
    with pytest.raises(TypeError, match="amount 2 is a float"):
        quorvane.count(["10", 20.2], "30")


@pytest.mark.parametrize("value", [True, None, b"10", [1]], ids=["bool", "none", "bytes", "list"])
def test_other_types_are_refused(value):
    with pytest.raises(TypeError):
        quorvane.count(["10", value], "30")


def test_a_failed_job_gives_its_error_without_raising():
    job = {"amounts": ["x"], "sum": "1"}
    _, out, _ = cli("--jobs", input=json.dumps(job) + "\n")
    result = quorvane.run_job(job)
    assert result == json.loads(out) and result["exit"] == 2
    assert result["error"].startswith('amount 1 "x" not added: ')
    assert quorvane.run_job("[1]") == {"job": 1, "error": "a job is a JSON object, not array"}


def test_a_decimal_is_given_by_its_digits():
    assert next(quorvane.find([Decimal("1E+2"), Decimal("5E-1")], "100.5")).texts == ("100", "0.5")


def test_decimal_nan_is_an_amount_error():
    with pytest.raises(quorvane.AmountError) as caught:
        quorvane.count([Decimal("NaN")], "1")
    assert (caught.value.row, caught.value.text) == (1, "NaN")


def test_the_documentation_holds_and_covers_every_name():
    import doctest

    failures, tried = doctest.testmod(quorvane, globs={"quorvane": quorvane, "Decimal": Decimal})
    assert (failures, tried > 5) == (0, True)
    for name in quorvane.__all__:
        assert getattr(quorvane, name).__doc__, name
