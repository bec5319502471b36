#!/usr/bin/env python3
"""Plays the display units of a soak run and samples the program once a period.

Every unit keeps one HTTP connection from an address of its own (127.0.1.N, so that the
program's per-address cap treats them as the separate PCs they stand for), calls "check"
once a second and times the reply. Each period one CSV row: the program's resident memory
and open descriptors, the replies, failures and latency of the period, and the scores the
generator took from the queue (QueueDone rows added), which shows its rounds coming.
"""
import argparse
import csv
import http.client
import os
import sqlite3
import sys
import threading
import time
import xmlrpc.client

parser = argparse.ArgumentParser()
parser.add_argument("--pid", type=int, required=True)
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--database", required=True)
parser.add_argument("--units", type=int, default=100)
parser.add_argument("--seconds", type=float, required=True)
parser.add_argument("--period", type=float, default=60.0)
parser.add_argument("--csv", required=True)
args = parser.parse_args()

lock = threading.Lock()
latencies = []
failures = 0
stop = threading.Event()


def unit(number):
    global failures
    unit_id = "F1" if number == 0 else "U%03d" % number
    body = xmlrpc.client.dumps((unit_id,), "check").encode()
    source = ("127.0.1.%d" % (number % 250 + 1), 0)
    connection = None
    next_call = time.monotonic() + (number % 100) / 100.0
    while not stop.is_set():
        stop.wait(max(0.0, next_call - time.monotonic()))
        next_call += 1.0
        started = time.monotonic()
        try:
            if connection is None:
                connection = http.client.HTTPConnection("127.0.0.1", args.port, timeout=10, source_address=source)
            connection.request("POST", "/kestrova", body, {"Content-Type": "text/xml"})
            response = connection.getresponse()
            reply = response.read()
            if response.status != 200 or b"<int>10" not in reply:
                raise RuntimeError("bad reply")
            with lock:
                latencies.append((time.monotonic() - started) * 1000.0)
        except Exception:
            with lock:
                failures += 1
            if connection is not None:
                connection.close()
            connection = None


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def descriptors(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def scores_taken(database):
    with sqlite3.connect("file:%s?mode=ro" % database, uri=True, timeout=5) as db:
        return db.execute("select count(*) from QueueDone").fetchone()[0]


def percentile(sorted_values, fraction):
    if not sorted_values:
        return 0.0
    return sorted_values[min(len(sorted_values) - 1, int(fraction * len(sorted_values)))]


threads = [threading.Thread(target=unit, args=(n,), daemon=True) for n in range(args.units)]
for thread in threads:
    thread.start()

started = time.monotonic()
taken_before = scores_taken(args.database)
with open(args.csv, "w", newline="") as out:
    writer = csv.writer(out)
    writer.writerow(["minute", "rss_mib", "descriptors", "replies", "failures", "p50_ms", "p99_ms", "max_ms",
                     "scores_taken_per_min"])
    next_sample = started + args.period
    while next_sample <= started + args.seconds + 0.5:
        time.sleep(max(0.0, next_sample - time.monotonic()))
        next_sample += args.period
        try:
            rss = resident_kib(args.pid) / 1024.0
            fds = descriptors(args.pid)
        except OSError:
            print("soak: the program is gone", file=sys.stderr)
            sys.exit(1)
        with lock:
            period, latencies = sorted(latencies), []
            failed, failures = failures, 0
        taken = scores_taken(args.database)
        writer.writerow(["%.2f" % ((time.monotonic() - started) / 60.0), "%.1f" % rss, fds, len(period), failed,
                         "%.2f" % percentile(period, 0.5), "%.2f" % percentile(period, 0.99),
                         "%.2f" % (period[-1] if period else 0.0),
                         "%.1f" % ((taken - taken_before) * 60.0 / args.period)])
        out.flush()
        taken_before = taken
stop.set()
