#!/usr/bin/env python3
"""Reads the files export_samples writes with what users read them with
(Python's csv module and pandas) and checks what those programs see.

usage: read_exports.py EXPORT_SAMPLES_PROGRAM
"""
import csv
import locale
import pathlib
import subprocess
import sys
import tempfile

import pandas as pd


def expected_rows(path):
    return int(pathlib.Path(str(path) + ".rows").read_text())


def check_crlf(path):
    data = path.read_bytes()
    lines = data.split(b"\n")
    assert lines[-1] == b"", f"{path.name}: the last line has no end"
    bad = [i for i, line in enumerate(lines[:-1], 1) if not line.endswith(b"\r")]
    assert not bad, f"{path.name}: lines {bad[:5]} end without CR LF"


def check_surfer(folder):
    path = folder / "surfer.dat"
    check_crlf(path)
    with open(path, newline="", encoding="cp1252") as f:
        header = next(csv.reader(f))
    names = ["X-location", "Z-location", "Resistivity", "Chargeability", "Sp"]
    assert header == names, f"surfer.dat header {header}"
    table = pd.read_csv(path, sep=r"\s+", skiprows=1, header=None, names=names, engine="python")
    assert len(table) == expected_rows(path), f"surfer.dat: {len(table)} rows, {expected_rows(path)} expected"
    for name in names:
        assert table[name].dtype == "float64", f"surfer.dat: column {name} reads as {table[name].dtype}"
    assert table.notna().all().all(), "surfer.dat: a value pandas cannot read"


def field_counts(path):
    with open(path, newline="", encoding="cp1252") as f:
        return {len(row) for row in csv.reader(f)}


def check_spreadsheets(folder):
    """The spreadsheet read as a user's pandas reads it: the separator of the
    file, the decimal separator of the user's settings."""
    locale.setlocale(locale.LC_ALL, "")
    decimal = locale.localeconv()["decimal_point"]
    numbers = ["xA(m)", "Rho (Ohm.m)", "M (mV/V)", "SP (mV) ", "VMN (mV)"]
    for name, sep in (("semicolon.csv", ";"), ("tab.txt", "\t")):
        path = folder / name
        check_crlf(path)
        table = pd.read_csv(path, sep=sep, decimal=decimal, encoding="cp1252")
        assert len(table) == expected_rows(path), f"{name}: {len(table)} rows, {expected_rows(path)} expected"
        assert list(table.columns[1:]) == ["El-array"] + numbers + ["Date"], f"{name}: {list(table.columns)}"
        for column in numbers:
            assert table[column].dtype == "float64", f"{name}: column {column} reads as {table[column].dtype}"


def check_column_files(folder):
    for name, fields in (("aarhus.txt", 81), ("voxi.txt", 82)):
        counts = field_counts(folder / name)
        assert counts == {fields}, f"{name}: lines of {sorted(counts)} fields, {fields} expected"
    path = folder / "voxi.txt"
    table = pd.read_csv(path, skiprows=[1], encoding="cp1252")
    assert table.shape == (expected_rows(path), 82), f"voxi.txt reads as {table.shape}"
    assert table["Tx1X"].dtype == "float64", f"voxi.txt: Tx1X reads as {table['Tx1X'].dtype}"


def check_ubc(folder):
    """The inversion file after its name line: six numbers a line; its
    topography file: a count line, then that many distance and z pairs."""
    path = folder / "ubc.dat"
    check_crlf(path)
    assert path.read_bytes().startswith(b"!"), "ubc.dat: no name line"
    table = pd.read_csv(path, sep=" ", skiprows=1, header=None, dtype=float)
    assert table.shape == (expected_rows(path), 6), f"ubc.dat reads as {table.shape}"
    topography = folder / "ubc_topo.dat"
    check_crlf(topography)
    count = pd.read_csv(topography, sep=" ", nrows=1, header=None, dtype=int)
    assert count.shape == (1, 2) and count.iloc[0, 1] == 0, f"ubc_topo.dat count line {count.values.tolist()}"
    points = pd.read_csv(topography, sep=" ", skiprows=1, header=None, names=["distance", "z"], dtype=float)
    assert len(points) == count.iloc[0, 0] > 0, f"ubc_topo.dat: {len(points)} rows, {count.iloc[0, 0]} counted"
    assert points["distance"].is_monotonic_increasing, "ubc_topo.dat: distances out of order"


def check_sounding(folder):
    """The sounding spreadsheet carries a point whatever the user's settings."""
    path = folder / "sounding.txt"
    check_crlf(path)
    with open(path, newline="", encoding="cp1252") as f:
        title = next(csv.reader(f))
    assert title == ["Sounding location 30.00 / Span 5.00"], f"sounding.txt title {title}"
    table = pd.read_csv(path, sep=";", skiprows=1, encoding="cp1252")
    assert list(table.columns) == ["AB/2", "MN/2", "Av.Rho"], f"sounding.txt: {list(table.columns)}"
    assert len(table) == expected_rows(path), f"sounding.txt: {len(table)} rows, {expected_rows(path)} expected"
    for column in table.columns:
        assert table[column].dtype == "float64", f"sounding.txt: column {column} reads as {table[column].dtype}"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder], check=True)
        folder = pathlib.Path(folder)
        for check in (check_surfer, check_spreadsheets, check_column_files, check_ubc, check_sounding):
            check(folder)
            print(f"{check.__name__}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
