#!/usr/bin/env python3
"""Abuses the display-unit service while wrk measures it, and reports what a unit sees.

   units_load_abuse.py PORT SECONDS CASE [UNIT_DELAY]

CASE is one of:
  idle       500 connections that never send a byte and 50 that send a "check" one byte a
             second, ten an address in 127.0.2.0/24, opened again a second after the
             service closes them
  heads      8 connections each sending 40 HEADs of the picture at once, over and over
  downloads  20 browser units (one address each, 127.0.4.0/24) downloading the picture
             over and over
  unread     64 connections from 127.0.5.1 asking for the picture and reading nothing
  long-ids   4 clients calling "check" with a new unit ID of 60,000 characters each time,
             and one reading /status.json
  dawdlers   4 addresses (127.0.6.1-4) x 64 connections that call "check" once and then
             every 25 s, opened again a second after the service closes them

Meanwhile (from UNIT_DELAY seconds on, default 0) a unit from 127.0.3.1 connects afresh
every second and calls "check", as a unit that lost its connection would. Runs SECONDS,
then prints one line of figures.
"""
import random
import socket
import string
import sys
import threading
import time
import xmlrpc.client

port, seconds, case = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
unit_delay = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
picture = "/graphics/load-test.png"
deadline = time.monotonic() + seconds
lock = threading.Lock()
figures = {"closed": 0, "abuse_answers": 0, "abuse_bytes": 0, "faults": 0,
           "unit_calls": 0, "unit_failed": 0, "unit_worst_ms": 0.0}


def count(name, amount=1):
    with lock:
        figures[name] += amount


def check_request(unit_id):
    body = xmlrpc.client.dumps((unit_id,), "check").encode()
    return (b"POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: %d\r\n\r\n"
            % len(body)) + body


def get_request(method, target):
    return ("%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % (method, target)).encode()


def connect(address):
    while time.monotonic() < deadline:
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(address, 0))
            connection.settimeout(5)
            return connection
        except OSError:
            time.sleep(1)
    return None


def read_header(connection):
    """Reads one response's header; returns it and the bytes after it, raises OSError when closed."""
    data = b""
    while b"\r\n\r\n" not in data:
        piece = connection.recv(65536)
        if not piece:
            raise OSError("closed")
        data += piece
    return tuple(data.split(b"\r\n\r\n", 1))


def read_body(connection, header_and_rest):
    """Reads the rest of a body of known length without keeping it; returns its length."""
    header, rest = header_and_rest
    length = 0
    for line in header.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":", 1)[1])
    received = len(rest)
    while received < length:
        piece = connection.recv(min(1 << 20, length - received))
        if not piece:
            raise OSError("closed")
        received += len(piece)
    return length


def repeat_connections(address, work):
    """Runs work(connection) on a connection, again on a new one a second after it closes."""
    while time.monotonic() < deadline:
        connection = connect(address)
        if connection is None:
            return
        try:
            work(connection)
        except OSError:
            count("closed")
        finally:
            connection.close()
        time.sleep(1)


def idle_or_slow(address, slow):
    request = check_request("A2")

    def work(connection):
        connection.settimeout(1)
        sent = 0
        while time.monotonic() < deadline:
            try:
                if slow and sent < len(request):
                    connection.send(request[sent:sent + 1])
                    sent += 1
                if connection.recv(1) == b"":
                    raise OSError("closed")
            except socket.timeout:
                continue
    repeat_connections(address, work)


def heads(address):
    burst = get_request("HEAD", picture) * 40

    def work(connection):
        while time.monotonic() < deadline:
            connection.sendall(burst)
            data = b""
            while data.count(b"\r\n\r\n") < 40:
                piece = connection.recv(65536)
                if not piece:
                    raise OSError("closed")
                data += piece
            count("abuse_answers", 40)
            count("abuse_bytes", len(data))
    repeat_connections(address, work)


def download(address):
    def work(connection):
        connection.settimeout(30)
        while time.monotonic() < deadline:
            connection.sendall(get_request("GET", picture))
            received = read_body(connection, read_header(connection))
            count("abuse_answers")
            count("abuse_bytes", received)
    repeat_connections(address, work)


def unread(address):
    def work(connection):
        connection.sendall(get_request("GET", picture))
        count("abuse_answers")
        # Nothing is read: whatever the service sends waits in its buffers or its file.
        time.sleep(max(0.0, deadline - time.monotonic()))
    repeat_connections(address, work)


def long_ids(address):
    def work(connection):
        while time.monotonic() < deadline:
            unit_id = "".join(random.choices(string.ascii_letters, k=60000))
            connection.sendall(check_request(unit_id))
            header, rest = read_header(connection)
            count("abuse_answers")
            if b"<fault>" in rest or b"faultCode" in rest:
                count("faults")
            read_body(connection, (header, rest))
    repeat_connections(address, work)


def status_reader(address):
    def work(connection):
        while time.monotonic() < deadline:
            connection.sendall(get_request("GET", "/status.json"))
            count("abuse_bytes", read_body(connection, read_header(connection)))
    repeat_connections(address, work)


def dawdler(address, number):
    request = check_request("D%d" % number)

    def work(connection):
        while time.monotonic() < deadline:
            connection.settimeout(30)
            connection.sendall(request)
            read_body(connection, read_header(connection))
            count("abuse_answers")
            # The next call comes 25 s later, unless the service closes the connection first.
            wait = min(25.0, deadline - time.monotonic())
            if wait <= 0:
                return
            connection.settimeout(wait)
            try:
                if connection.recv(1) == b"":
                    raise OSError("closed")
            except socket.timeout:
                pass
    repeat_connections(address, work)


def unit():
    request = check_request("A3")
    time.sleep(unit_delay)
    while time.monotonic() < deadline:
        started = time.monotonic()
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=("127.0.3.1", 0))
            connection.sendall(request)
            read_body(connection, read_header(connection))
            connection.close()
            with lock:
                figures["unit_calls"] += 1
                figures["unit_worst_ms"] = max(figures["unit_worst_ms"], (time.monotonic() - started) * 1000)
        except OSError:
            count("unit_failed")
        time.sleep(max(0.0, 1.0 - (time.monotonic() - started)))


workers = []
if case == "idle":
    workers += [(idle_or_slow, ("127.0.2.%d" % (n // 10 + 1), n >= 500)) for n in range(550)]
elif case == "heads":
    workers += [(heads, ("127.0.4.%d" % (n + 1),)) for n in range(8)]
elif case == "downloads":
    workers += [(download, ("127.0.4.%d" % (n + 1),)) for n in range(20)]
elif case == "unread":
    workers += [(unread, ("127.0.5.1",)) for _ in range(64)]
elif case == "long-ids":
    workers += [(long_ids, ("127.0.4.%d" % (n + 1),)) for n in range(4)]
    workers.append((status_reader, ("127.0.4.9",)))
elif case == "dawdlers":
    workers += [(dawdler, ("127.0.6.%d" % (n // 64 + 1), n)) for n in range(256)]
else:
    sys.exit("unknown case " + case)
threads = [threading.Thread(target=target, args=args, daemon=True) for target, args in workers]
threads.append(threading.Thread(target=unit, daemon=True))
for thread in threads:
    thread.start()
for thread in threads:
    thread.join(max(0.0, deadline - time.monotonic()) + 10)
extra = {
    "idle": "%d abusing connections closed by the service" % figures["closed"],
    "heads": "%d HEAD answers (%.1f MB)" % (figures["abuse_answers"], figures["abuse_bytes"] / 1e6),
    "downloads": "%d downloads (%.0f MB)" % (figures["abuse_answers"], figures["abuse_bytes"] / 1e6),
    "unread": "%d downloads asked for and never read" % figures["abuse_answers"],
    "long-ids": "%d calls with a 60,000-character ID, %d refused with a fault; /status.json read %.1f MB"
                % (figures["abuse_answers"], figures["faults"], figures["abuse_bytes"] / 1e6),
    "dawdlers": "%d dawdling calls answered, %d dawdlers closed to make room" % (figures["abuse_answers"],
                                                                                 figures["closed"]),
}[case]
print("%s; a reconnecting unit: %d calls, %d failed, slowest %.1f ms" % (
    extra, figures["unit_calls"], figures["unit_failed"], figures["unit_worst_ms"]))
