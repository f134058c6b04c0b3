"""Quorvane from Python: which amounts add up to a total, exact to the cent.

The same search as quorvane-cli, run in this process. Amounts and sums are
texts (``"10.10"``), ``decimal.Decimal`` or ``int``; a ``float`` is refused,
since the binary float 10.1 has lost the text 10.10 (``floats="repr"`` takes
a float by its ``repr``). Each call is one job of ``quorvane-cli --jobs``:
the same matches in the same order, the same totals, the same errors, each
error an exception of its own class.

    >>> import quorvane
    >>> [m.rows for m in quorvane.find(["10", "20", "30"], "30")]
    [(3,), (1, 2)]
    >>> quorvane.count(["1"] * 30, "15")
    155117520

Searches release the GIL (threads run them side by side) and stop within
about 30 ms at Ctrl+C (KeyboardInterrupt); ``find`` is lazy: ``next()`` on
it costs one match. ``find_frame`` and ``statement_frame`` take and give
pandas DataFrames (pandas is needed for those two alone), and
``quorvane.dask.run_jobs`` runs a batch of jobs on Dask's distributed
scheduler.
"""

from __future__ import annotations

import json as _json
from dataclasses import dataclass
from decimal import Decimal
from typing import Any, Iterable, Iterator, Optional, Sequence, Tuple, Union

from . import _quorvane

__all__ = [
    "find", "count", "nearest", "statement", "run_job", "run_jobs",
    "find_frame", "statement_frame",
    "Match", "Matches", "Near", "SumResult", "Statement",
    "Error", "OptionError", "AmountError", "LimitError", "SumError", "InternalError",
]

Amount = Union[str, Decimal, int]


# ---- Errors -----------------------------------------------------------------

class Error(Exception):
    """A job quorvane-cli would end with status 2. ``message`` is its error
    as --jobs writes it; ``result`` the whole result object (a dict)."""

    def __init__(self, message: str, result: Optional[dict] = None):
        super().__init__(message)
        self.message = message
        self.result = result


class OptionError(Error, ValueError):
    """An option the command refuses (an unknown one, --max=0, items 5..2)."""


class AmountError(Error, ValueError):
    """An amount, the sum or the variance that is no number or out of range,
    or a total that overflows. ``row`` is the amount's number from 1 (None
    for the sum, the variance or a total), ``text`` the text refused."""

    def __init__(self, message: str, result: Optional[dict] = None, row: Optional[int] = None,
                 text: Optional[str] = None):
        super().__init__(message, result)
        self.row = row
        self.text = text


class LimitError(Error):
    """More amounts than ``limit`` takes: ``row`` is the first one left out,
    ``text`` its text."""

    def __init__(self, message: str, result: Optional[dict] = None, row: Optional[int] = None,
                 text: Optional[str] = None):
        super().__init__(message, result)
        self.row = row
        self.text = text


class SumError(Error, ValueError):
    """No sum given, or a sum of a statement that cannot be searched."""


class InternalError(Error, RuntimeError):
    """A fault of the program itself (please report it)."""


def _raise_for(result: dict, texts: Sequence[str] = ()) -> None:
    """Raises the exception of a result object that holds an error."""
    message = result["error"]
    kind, row, text = _quorvane.classify_error(message, "exit" in result)
    if kind == "interrupted":
        raise KeyboardInterrupt
    if kind == "memory":
        raise MemoryError(message)
    # The row's own text where the amounts were given here: the message
    # shows a long one shortened.
    if kind in ("amount", "limit") and row and row <= len(texts):
        text = texts[row - 1]
    classes = {"option": OptionError, "sum": SumError, "internal": InternalError}
    if kind == "amount":
        raise AmountError(message, result, row or None, text or None)
    if kind == "limit":
        raise LimitError(message, result, row or None, text or None)
    raise classes.get(kind, Error)(message, result)


# ---- Amounts in -------------------------------------------------------------

def _text(value: Any, what: str, decimal: str, floats: Optional[str]) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        raise TypeError(f"{what} is True or False, not an amount")
    if isinstance(value, int):
        return str(value)
    if isinstance(value, Decimal):
        # Positional digits: the list takes no exponent (Decimal("1E+2") is "100").
        return format(value, "f").replace(".", decimal)
    if isinstance(value, float):
        if floats == "repr":
            return repr(value).replace(".", decimal)
        raise TypeError(
            f"{what} is a float ({value!r}): a binary float has lost the text of the amount "
            f"(10.10 is stored as 10.1 and 0.1 + 0.2 as 0.30000000000000004); give it as a str or "
            f"decimal.Decimal, or pass floats=\"repr\" to take each float by its repr")
    raise TypeError(f"{what} is a {type(value).__name__}, not a str, decimal.Decimal or int")


def _texts(values: Iterable[Any], what: str, decimal: str, floats: Optional[str]) -> list:
    if isinstance(values, (str, bytes)):
        raise TypeError(f"{what} is a list of amounts, not one text")
    return [_text(v, f"{what[:-1]} {i}", decimal, floats) for i, v in enumerate(values, 1)]


def _job(amounts, sums, variance, decimal, floats, **options) -> Tuple[dict, list]:
    if floats not in (None, "repr"):
        raise ValueError('floats is None or "repr"')
    texts = _texts(amounts, "amounts", decimal, floats)
    job: dict = {"amounts": texts}
    if isinstance(sums, list):
        job["sums"] = _texts(sums, "sums", decimal, floats)
    else:
        job["sum"] = _text(sums, "sum", decimal, floats)
    job["variance"] = _text(variance, "variance", decimal, floats)
    job["decimal"] = decimal
    for key, value in options.items():
        if value is None or value is False:
            continue
        if key == "items" and not isinstance(value, str):
            low, high = value
            value = f"{'' if low is None else low}..{'' if high is None else high}"
        # The job's keys: dashes for the options' words ("binary-only",
        # "date-format"), underscores in those of a sum ("sum_label").
        job[key if key.startswith("sum_") else key.replace("_", "-")] = value
    return job, texts


def _dumped(job: dict) -> str:
    return _json.dumps(job, ensure_ascii=False, separators=(",", ":"))


def _decimal(text: str, separator: str) -> Decimal:
    return Decimal(text.replace(separator, ".") if separator != "." else text)


# ---- Results out ------------------------------------------------------------

@dataclass(frozen=True)
class Match:
    """One match, as quorvane-cli lists it: ``number`` from 1, ``combination``
    the run's combination number (bit i set: amount i + 1 is in it), the
    amounts' ``rows`` from 1 and their ``texts`` as given, their stored
    ``values`` and the ``total`` as the run adds them (two decimals); with
    the job's ``labels`` each amount's ``labels``, with ``discount`` the
    ``discounted`` rows, with ``fee`` the shortfall ``fee``."""
    number: int
    combination: int
    rows: Tuple[int, ...]
    texts: Tuple[str, ...]
    values: Tuple[Decimal, ...]
    total: Decimal
    labels: Tuple[str, ...] = ()
    discounted: Tuple[int, ...] = ()
    fee: Optional[Decimal] = None


@dataclass(frozen=True)
class Near(Match):
    """One of the nearest combinations: a Match with its ``difference`` from
    the sum and whether it ``matches`` (lies within the variance)."""
    difference: Decimal = Decimal(0)
    matches: bool = False


def _match(obj: dict, separator: str) -> Match:
    values = tuple(_decimal(v, separator) for v in obj["values"])
    common = dict(combination=int(obj["combination"]), rows=tuple(obj["rows"]), texts=tuple(obj["texts"]),
                  values=values, total=_decimal(obj["total"], separator), labels=tuple(obj.get("labels", ())),
                  discounted=tuple(obj.get("discounted", ())),
                  fee=_decimal(obj["fee"], separator) if "fee" in obj else None)
    if "nearest" in obj:
        return Near(number=obj["nearest"], difference=_decimal(obj["difference"], separator),
                    matches=obj["matches"], **common)
    return Match(number=obj["match"], **common)


class Matches:
    """The lazy iterator ``find`` gives: each ``next()`` runs the search to
    its next match, which then waits. ``summary`` is the run's summary (a
    dict, as quorvane-cli --format=json writes it) once the iterator is
    exhausted. Closing it, or dropping it, stops the search."""

    def __init__(self, job: dict, texts: list, separator: str):
        self._run = _quorvane.JobRun(1, _dumped(job))
        self._texts = texts
        self._separator = separator
        self.summary: Optional[dict] = None

    def __iter__(self) -> "Matches":
        return self

    def __next__(self) -> Match:
        if self._run is None:
            raise StopIteration
        line = self._run.next()
        if line is not None:
            return _match(_json.loads(line), self._separator)
        result = _json.loads(self._run.result())
        self._run = None
        if "error" in result:
            _raise_for(result, self._texts)
        self.summary = result["summary"]
        raise StopIteration

    def close(self) -> None:
        """Stops the search."""
        if self._run is not None:
            self._run.stop()
            self._run = None

    def __enter__(self) -> "Matches":
        return self

    def __exit__(self, *exc) -> None:
        self.close()


def _whole(job: dict, texts: list) -> dict:
    result = _json.loads(_quorvane.job_result(1, _dumped(job)))
    if "error" in result:
        _raise_for(result, texts)
    return result


# ---- The calls --------------------------------------------------------------

def find(amounts: Iterable[Amount], sum: Amount, variance: Amount = "0", *, max: Optional[int] = None,
         items: Union[None, str, Tuple[Optional[int], Optional[int]]] = None, limit: Optional[int] = 10000,
         binary_only: bool = False, decimal: str = ".", clean: bool = False, skip_invalid: bool = False,
         floats: Optional[str] = None, **options: Any) -> Matches:
    """The matches of ``amounts`` for ``sum`` within ``variance``, lazily, in
    the run's order: the combination of all amounts first, down to the
    first amount alone. As ``quorvane-cli --sum=SUM --variance=VARIANCE``:
    ``max`` stops after that many matches, ``items=(2, 5)`` (or "2..5")
    tests only combinations of 2 to 5 amounts, ``limit`` is the most
    amounts taken (None: 30, as the window), ``binary_only`` matches by the
    48-bit test alone, ``decimal`` is the decimal separator of the texts
    ("." or ","), ``clean`` takes exported money forms ("$1,234.50",
    "(12.00)"), ``skip_invalid`` leaves out an amount that is no number;
    any further key of a job by its name, underscores for dashes
    (``labels=[...]``, ``discount="2"``, ``fee="7.50"``).

        >>> m = next(quorvane.find(["10", "20", "30"], "30"))
        >>> m.rows, m.values, m.total
        ((3,), (Decimal('30.00'),), Decimal('30.00'))

    Raises AmountError, LimitError, OptionError, SumError (at the first
    ``next()``, or where the search meets an overflow)."""
    job, texts = _job(amounts, sum, variance, decimal, floats, max=max, items=items, limit=limit,
                      binary_only=binary_only, clean=clean, skip_invalid=skip_invalid, **options)
    return Matches(job, texts, decimal)


def count(amounts: Iterable[Amount], sum: Amount, variance: Amount = "0", *,
          items: Union[None, str, Tuple[Optional[int], Optional[int]]] = None, limit: Optional[int] = 10000,
          binary_only: bool = False, decimal: str = ".", clean: bool = False, skip_invalid: bool = False,
          floats: Optional[str] = None, **options: Any) -> int:
    """The exact number of matches ``find`` would list without ``max``
    (``quorvane-cli --count``), without listing them.

        >>> quorvane.count(["10", "20", "30"], "30")
        2
    """
    job, texts = _job(amounts, sum, variance, decimal, floats, count=True, items=items, limit=limit,
                      binary_only=binary_only, clean=clean, skip_invalid=skip_invalid, **options)
    return int(_whole(job, texts)["summary"]["matches"])


def nearest(amounts: Iterable[Amount], sum: Amount, n: int, variance: Amount = "0", *,
            items: Union[None, str, Tuple[Optional[int], Optional[int]]] = None, limit: Optional[int] = 10000,
            binary_only: bool = False, decimal: str = ".", clean: bool = False, skip_invalid: bool = False,
            floats: Optional[str] = None, **options: Any) -> list:
    """The ``n`` combinations nearest to ``sum``, matching or not, nearest
    first (``quorvane-cli --nearest=N``): a list of Near.

        >>> [(c.rows, c.difference) for c in quorvane.nearest(["10", "20", "30.01"], "30", 2)]
        [((1, 2), Decimal('0.00')), ((3,), Decimal('0.01'))]
    """
    job, texts = _job(amounts, sum, variance, decimal, floats, nearest=n, items=items, limit=limit,
                      binary_only=binary_only, clean=clean, skip_invalid=skip_invalid, **options)
    return [_match(obj, decimal) for obj in _whole(job, texts)["matches"]]


@dataclass(frozen=True)
class SumResult:
    """One sum of a statement: its ``number`` and ``text``, its ``status``
    ("matched", "ambiguous", "unmatched", ...), and the amounts given to it
    (``rows``, ``texts``, ``values``, ``total``; empty when none). ``fields``
    holds the whole object as quorvane-cli --format=json writes it."""
    number: int
    sum: str
    status: str
    rows: Tuple[int, ...]
    texts: Tuple[str, ...]
    values: Tuple[Decimal, ...]
    total: Optional[Decimal]
    fields: dict


@dataclass(frozen=True)
class Statement:
    """A statement's outcome: ``sums`` (a SumResult each, in the order
    given) and ``summary`` (a dict, as quorvane-cli writes it)."""
    sums: Tuple[SumResult, ...]
    summary: dict


def _sum_result(obj: dict, separator: str) -> SumResult:
    total = obj.get("total")
    return SumResult(number=obj["number"], sum=obj["sum"], status=obj["status"], rows=tuple(obj.get("rows", ())),
                     texts=tuple(obj.get("texts", ())),
                     values=tuple(_decimal(v, separator) for v in obj.get("values", ())),
                     total=_decimal(total, separator) if total else None, fields=obj)


def statement(amounts: Iterable[Amount], sums: Iterable[Amount], variance: Amount = "0", *,
              items: Union[None, str, Tuple[Optional[int], Optional[int]]] = None, limit: Optional[int] = 10000,
              candidates: Optional[int] = None, work: Optional[int] = None, binary_only: bool = False,
              decimal: str = ".", clean: bool = False, skip_invalid: bool = False, floats: Optional[str] = None,
              **options: Any) -> Statement:
    """Several sums against one list, each amount given to one sum at most
    (``quorvane-cli --sums=...``): ``candidates`` per sum, the ``work``
    limit of the assignment; any further key of a job by its name, with
    underscores for dashes (``labels=[...]``, ``groups=[...]``,
    ``sum_group=[...]``, ``date_format="%d.%m.%Y"``).

        >>> s = quorvane.statement(["10", "20", "30", "5", "5"], ["30", "10"])
        >>> [(r.status, r.rows) for r in s.sums]
        [('ambiguous', (2, 4, 5)), ('ambiguous', (1,))]
    """
    job, texts = _job(amounts, list(sums), variance, decimal, floats, items=items, limit=limit,
                      candidates=candidates, work=work, binary_only=binary_only, clean=clean,
                      skip_invalid=skip_invalid, **options)
    result = _whole(job, texts)
    return Statement(tuple(_sum_result(obj, decimal) for obj in result["sums"]), result["summary"])


def _job_text(job: Union[dict, str]) -> str:
    if isinstance(job, str):
        # A line as a file gives it: its line end ("\n", "\r\n" or "\r") is not the job's.
        if job.endswith("\n"):
            job = job[:-1]
        return job[:-1] if job.endswith("\r") else job
    if isinstance(job, dict):
        return _dumped(job)
    raise TypeError(f"a job is a dict or its JSON text, not a {type(job).__name__}")


def run_job(job: Union[dict, str], number: int = 1) -> dict:
    """One job of ``quorvane-cli --jobs`` (a dict, or its JSON text) and its
    result object, exactly as --jobs writes it for line ``number``: a failed
    job gives its "error" here too, it raises nothing.

        >>> quorvane.run_job({"amounts": ["10", "20", "30"], "sum": "30", "max": 1})["matches"][0]["rows"]
        [3]
    """
    return _json.loads(_quorvane.job_result(number, _job_text(job)))


def run_jobs(jobs: Iterable[Union[dict, str]], *, lines: bool = False) -> Iterator[Union[dict, str]]:
    """The result of each job in order, as ``quorvane-cli --jobs`` writes it
    for the jobs as its input lines: dicts, or with ``lines=True`` the JSON
    text of each line (the same bytes as the command's, without the line
    end). The jobs are dicts or JSON texts, such as the lines of an open
    file (each line's end is left off). Lazy: each job runs when its result
    is taken."""
    for number, job in enumerate(jobs, 1):
        line = _quorvane.job_result(number, _job_text(job))
        yield line if lines else _json.loads(line)


# ---- pandas -----------------------------------------------------------------

def _pandas():
    try:
        import pandas
    except ImportError as error:  # pragma: no cover - pandas is optional
        raise ImportError("find_frame and statement_frame need pandas (Debian: python3-pandas)") from error
    return pandas


def _column_texts(frame, column: str) -> list:
    return list(frame[column])


def _labels(frame, label: Optional[str]) -> Optional[list]:
    return None if label is None or label not in frame.columns else list(frame[label])


def find_frame(df, amount: str = "Amount", sum: Amount = None, label: Optional[str] = None, **options: Any):
    """The matches of column ``amount`` of ``df`` for ``sum`` as a DataFrame
    with one row per amount of each match: ``match`` (from 1), ``row`` (the
    amount's position in ``df``, from 1), ``label`` (the ``label`` column's
    cell, when given), ``text`` and ``value`` (a Decimal). Options as
    ``find``.

    For example ``quorvane.find_frame(ledger, amount="Amount", sum="30",
    label="Invoice")``.
    """
    pandas = _pandas()
    labels = _labels(df, label)
    records = []
    for m in find(_column_texts(df, amount), sum, **options):
        for row, text, value in zip(m.rows, m.texts, m.values):
            records.append({"match": m.number, "row": row, "label": labels[row - 1] if labels else None,
                            "text": text, "value": value})
    columns = ["match", "row", "label", "text", "value"]
    return pandas.DataFrame.from_records(records, columns=columns)


def statement_frame(ledger_df, payments_df, amount: str = "Amount", sum: str = "Amount",
                    label: Optional[str] = None, **options: Any):
    """A statement of ``payments_df``'s column ``sum`` against
    ``ledger_df``'s column ``amount``: one row per payment, in its order,
    with ``payment`` (from 1), ``sum``, ``status``, ``rows`` and ``labels``
    (the ledger rows given to it and their ``label`` cells) and ``total``.
    Options as ``statement``."""
    pandas = _pandas()
    labels = _labels(ledger_df, label)
    result = statement(_column_texts(ledger_df, amount), _column_texts(payments_df, sum), **options)
    records = [{"payment": r.number, "sum": r.sum, "status": r.status, "rows": list(r.rows),
                "labels": [labels[i - 1] for i in r.rows] if labels else None, "total": r.total}
               for r in result.sums]
    return pandas.DataFrame.from_records(records, columns=["payment", "sum", "status", "rows", "labels", "total"])
