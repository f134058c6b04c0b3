from dataclasses import dataclass
from decimal import Decimal
from typing import Any, Iterable, Iterator, Literal, Optional, Tuple, Union

Amount = Union[str, Decimal, int]
Items = Union[None, str, Tuple[Optional[int], Optional[int]]]
Floats = Optional[Literal["repr"]]

class Error(Exception):
    message: str
    result: Optional[dict]
    def __init__(self, message: str, result: Optional[dict] = ...) -> None: ...

class OptionError(Error, ValueError): ...

class AmountError(Error, ValueError):
    row: Optional[int]
    text: Optional[str]
    def __init__(self, message: str, result: Optional[dict] = ..., row: Optional[int] = ...,
                 text: Optional[str] = ...) -> None: ...

class LimitError(Error):
    row: Optional[int]
    text: Optional[str]
    def __init__(self, message: str, result: Optional[dict] = ..., row: Optional[int] = ...,
                 text: Optional[str] = ...) -> None: ...

class SumError(Error, ValueError): ...
class InternalError(Error, RuntimeError): ...

@dataclass(frozen=True)
class Match:
    number: int
    combination: int
    rows: Tuple[int, ...]
    texts: Tuple[str, ...]
    values: Tuple[Decimal, ...]
    total: Decimal
    labels: Tuple[str, ...]
    discounted: Tuple[int, ...]
    fee: Optional[Decimal]

@dataclass(frozen=True)
class Near(Match):
    difference: Decimal = ...
    matches: bool = ...

class Matches(Iterator[Match]):
    summary: Optional[dict]
    def __iter__(self) -> Matches: ...
    def __next__(self) -> Match: ...
    def close(self) -> None: ...
    def __enter__(self) -> Matches: ...
    def __exit__(self, *exc: Any) -> None: ...

@dataclass(frozen=True)
class SumResult:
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
    sums: Tuple[SumResult, ...]
    summary: dict

def find(amounts: Iterable[Amount], sum: Amount, variance: Amount = ..., *, max: Optional[int] = ...,
         items: Items = ..., limit: Optional[int] = ..., binary_only: bool = ..., decimal: str = ...,
         clean: bool = ..., skip_invalid: bool = ..., floats: Floats = ..., **options: Any) -> Matches: ...
def count(amounts: Iterable[Amount], sum: Amount, variance: Amount = ..., *, items: Items = ...,
          limit: Optional[int] = ..., binary_only: bool = ..., decimal: str = ..., clean: bool = ...,
          skip_invalid: bool = ..., floats: Floats = ..., **options: Any) -> int: ...
def nearest(amounts: Iterable[Amount], sum: Amount, n: int, variance: Amount = ..., *, items: Items = ...,
            limit: Optional[int] = ..., binary_only: bool = ..., decimal: str = ..., clean: bool = ...,
            skip_invalid: bool = ..., floats: Floats = ..., **options: Any) -> list[Near]: ...
def statement(amounts: Iterable[Amount], sums: Iterable[Amount], variance: Amount = ..., *, items: Items = ...,
              limit: Optional[int] = ..., candidates: Optional[int] = ..., work: Optional[int] = ...,
              binary_only: bool = ..., decimal: str = ..., clean: bool = ..., skip_invalid: bool = ...,
              floats: Floats = ..., **options: Any) -> Statement: ...
def run_job(job: Union[dict, str], number: int = ...) -> dict: ...
def run_jobs(jobs: Iterable[Union[dict, str]], *, lines: bool = ...) -> Iterator[Union[dict, str]]: ...
def find_frame(df: Any, amount: str = ..., sum: Amount = ..., label: Optional[str] = ..., **options: Any) -> Any: ...
def statement_frame(ledger_df: Any, payments_df: Any, amount: str = ..., sum: str = ...,
                    label: Optional[str] = ..., **options: Any) -> Any: ...
