"""pandas in and out: a ledger's matches and a statement as DataFrames."""

from decimal import Decimal

import pytest

import quorvane

pandas = pytest.importorskip("pandas")


def test_find_frame_has_a_row_per_amount_of_each_match():
    ledger = pandas.DataFrame({"Invoice": ["A-1", "A-2", "A-3"], "Amount": ["10", "20", "30"]})
    frame = quorvane.find_frame(ledger, amount="Amount", sum="30", label="Invoice")
    assert list(frame.columns) == ["match", "row", "label", "text", "value"]
    assert frame.to_dict("records") == [
        {"match": 1, "row": 3, "label": "A-3", "text": "30", "value": Decimal("30.00")},
        {"match": 2, "row": 1, "label": "A-1", "text": "10", "value": Decimal("10.00")},
        {"match": 2, "row": 2, "label": "A-2", "text": "20", "value": Decimal("20.00")},
    ]


def test_find_frame_takes_decimal_cells_and_options():
    ledger = pandas.DataFrame({"Amount": [Decimal("10.10"), Decimal("20.20"), Decimal("5")]})
    frame = quorvane.find_frame(ledger, sum="30.30", max=1)
    assert frame[["match", "row", "text"]].values.tolist() == [[1, 1, "10.10"], [1, 2, "20.20"]]


def test_find_frame_refuses_float_cells():
    with pytest.raises(TypeError, match="float"):
        quorvane.find_frame(pandas.DataFrame({"Amount": [10.1, 20.2]}), sum="30.3")


def test_statement_frame_has_a_row_per_payment():
    ledger = pandas.DataFrame({"Invoice": list("ABCDE"), "Amount": ["10", "20", "30", "5", "5"]})
    payments = pandas.DataFrame({"Amount": ["30", "10", "7"]})
    frame = quorvane.statement_frame(ledger, payments, label="Invoice")
    expected = quorvane.statement(list(ledger["Amount"]), list(payments["Amount"]))
    assert frame["status"].tolist() == [r.status for r in expected.sums]
    assert frame["rows"].tolist() == [list(r.rows) for r in expected.sums]
    assert frame["labels"].tolist() == [[ledger["Invoice"][i - 1] for i in r.rows] for r in expected.sums]
    assert frame["total"].tolist()[:2] == [r.total for r in expected.sums][:2]
    assert frame["payment"].tolist() == [1, 2, 3]
