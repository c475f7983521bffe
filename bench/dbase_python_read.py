#!/usr/bin/python3
"""Reads every field of the first SAMPLE records of a dBASE table with Debian's
python3-dbf, as the reference of bench_dbase; prints "rows seconds".

usage: /usr/bin/python3 bench/dbase_python_read.py TABLE.DBF SAMPLE
"""
import sys
import time

import dbf


def main():
    path, sample = sys.argv[1], int(sys.argv[2])
    table = dbf.Table(path, codepage='cp1252')
    start = time.perf_counter()
    table.open()
    fields = range(len(table.field_names))
    rows = min(sample, len(table))
    for i in range(rows):
        record = table[i]
        if not dbf.is_deleted(record):
            for j in fields:
                record[j]
    table.close()
    print(rows, time.perf_counter() - start)


main()
