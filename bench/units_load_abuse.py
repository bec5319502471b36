#!/usr/bin/env python3
"""Abuses the display-unit service while wrk measures it, and reports what a unit sees.

Opens IDLE connections that never send a byte and SLOW connections that send a "check"
one byte a second, spread over addresses of their own in 127.0.2.0/24 (ten connections
an address, as from many hosts); whatever the service closes is opened again a second
later. Meanwhile a unit from 127.0.3.1 connects afresh every second and calls "check",
as a unit that lost its connection would. Runs SECONDS, then prints one line of figures.
"""
import socket
import sys
import threading
import time
import xmlrpc.client

port, idle_count, slow_count, seconds = (int(value) for value in sys.argv[1:5])
body = xmlrpc.client.dumps(("A2",), "check").encode()
request = (b"POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: %d\r\n\r\n"
           % len(body)) + body
deadline = time.monotonic() + seconds
lock = threading.Lock()
figures = {"closed": 0, "longest_idle": 0.0, "unit_calls": 0, "unit_failed": 0, "unit_worst_ms": 0.0}


def abuser(number, slow):
    address = "127.0.2.%d" % (number // 10 + 1)
    while time.monotonic() < deadline:
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(address, 0))
        except OSError:
            time.sleep(1)
            continue
        connection.settimeout(1)
        opened = time.monotonic()
        sent = 0
        while time.monotonic() < deadline:
            try:
                if slow and sent < len(request):
                    connection.send(request[sent:sent + 1])
                    sent += 1
                if connection.recv(1) == b"":
                    break  # closed by the service
            except socket.timeout:
                continue
            except OSError:
                break
        else:
            connection.close()
            return
        with lock:
            figures["closed"] += 1
            if not slow:
                figures["longest_idle"] = max(figures["longest_idle"], time.monotonic() - opened)
        connection.close()
        time.sleep(1)


def unit():
    while time.monotonic() < deadline:
        started = time.monotonic()
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=("127.0.3.1", 0))
            connection.sendall(request)
            reply = b""
            while b"</methodResponse>" not in reply:
                piece = connection.recv(65536)
                if not piece:
                    raise OSError("closed")
                reply += piece
            connection.close()
            with lock:
                figures["unit_calls"] += 1
                figures["unit_worst_ms"] = max(figures["unit_worst_ms"], (time.monotonic() - started) * 1000)
        except OSError:
            with lock:
                figures["unit_failed"] += 1
        time.sleep(max(0.0, 1.0 - (time.monotonic() - started)))


threads = [threading.Thread(target=abuser, args=(n, False), daemon=True) for n in range(idle_count)]
threads += [threading.Thread(target=abuser, args=(idle_count + n, True), daemon=True) for n in range(slow_count)]
threads.append(threading.Thread(target=unit, daemon=True))
for thread in threads:
    thread.start()
for thread in threads:
    thread.join(seconds + 10)
print("abuse: %d connections closed by the service (longest idle one lived %.1f s); a reconnecting unit: %d calls, "
      "%d failed, slowest %.1f ms" % (figures["closed"], figures["longest_idle"], figures["unit_calls"],
                                      figures["unit_failed"], figures["unit_worst_ms"]))
