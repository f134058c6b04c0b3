"""The module under test comes from PYTHONPATH (build/python), the command
to compare it with from QUORVANE_CLI (build/cli/quorvane-cli); CTest sets
both."""

import json
import os
import subprocess

import pytest

CLI = os.environ.get("QUORVANE_CLI", os.path.join(os.path.dirname(__file__), "../../build/cli/quorvane-cli"))


def cli(*args, input=None):
    """quorvane-cli's exit status, standard output and standard error."""
    run = subprocess.run([CLI, *args], input=input, capture_output=True, text=True, env={"LANG": "C.UTF-8"})
    return run.returncode, run.stdout, run.stderr


def cli_json(*args):
    """The JSON lines quorvane-cli --format=json writes, and its status."""
    status, out, _ = cli("--format=json", *args)
    return status, [json.loads(line) for line in out.splitlines()]


def named(rows):
    """pytest parameters from (name, ...) rows, each case named by its row."""
    return [pytest.param(*row[1:], id=row[0]) for row in rows]
