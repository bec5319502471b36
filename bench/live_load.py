#!/usr/bin/env python3
"""Display units and spectators' phones against Lumivane (or nginx in front of it), over
loopback only. Units: keep-alive connections calling "check" once a second from 127.0.0.1 (connecting
again when closed).
Phones: keep-alive connections asking for /live.json every 2 seconds (each starting at a
random moment of its first 2 seconds), from 127.0.1.x, at most 50 an address; a share of
them send the tag they hold in If-None-Match. Prints one line of JSON with the units' and
the phones' latencies (p50, p99 in ms), replies per second and statuses.

    live_load.py UNITS_PORT PHONES_PORT DURATION UNITS PHONES [SHARE_WITH_TAG]
"""
import asyncio
import json
import random
import sys
import time
import xmlrpc.client

PHONES_PER_ADDRESS = 50


async def exchange(reader, writer, request):
    """Sends one request and reads its response: status, headers, latency in ms."""
    started = time.perf_counter()
    writer.write(request)
    await writer.drain()
    head = await reader.readuntil(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    headers = {}
    for line in lines[1:]:
        if ":" in line:
            name, value = line.split(":", 1)
            headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    if length and status != 304:
        await reader.readexactly(length)
    return status, headers, 1000.0 * (time.perf_counter() - started)


async def unit(port, number, deadline, latencies, statuses):
    body = xmlrpc.client.dumps(("U%02d" % number,), "check").encode()
    request = (b"POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
               b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    # As a unit does: it calls as soon as it has connected, and connects again when closed.
    await asyncio.sleep(random.random())
    writer = None
    while time.monotonic() < deadline:
        try:
            if writer is None:
                reader, writer = await asyncio.open_connection("127.0.0.1", port)
            status, _, ms = await exchange(reader, writer, request)
            latencies.append(ms)
            statuses[status] = statuses.get(status, 0) + 1
        except (OSError, asyncio.IncompleteReadError):
            statuses["closed"] = statuses.get("closed", 0) + 1
            writer = None
        await asyncio.sleep(1.0)
    if writer is not None:
        writer.close()


async def phone(port, number, deadline, share_with_tag, latencies, statuses):
    source = "127.0.1.%d" % (1 + number // PHONES_PER_ADDRESS)
    sends_tag = random.random() < share_with_tag
    tag = None
    # A phone asks as soon as it has connected.
    await asyncio.sleep(2.0 * random.random())
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0))
    except OSError:
        statuses["connect failed"] = statuses.get("connect failed", 0) + 1
        return
    while time.monotonic() < deadline:
        request = b"GET /live.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        if sends_tag and tag:
            request += b"If-None-Match: " + tag.encode() + b"\r\n"
        try:
            status, headers, ms = await exchange(reader, writer, request + b"\r\n")
        except (OSError, asyncio.IncompleteReadError):
            statuses["closed"] = statuses.get("closed", 0) + 1
            return
        latencies.append(ms)
        statuses[status] = statuses.get(status, 0) + 1
        tag = headers.get("etag", tag)
        if headers.get("connection", "").lower() == "close":
            return
        await asyncio.sleep(2.0)
    writer.close()


def percentile(values, share):
    if not values:
        return None
    ordered = sorted(values)
    return round(ordered[min(len(ordered) - 1, int(share * len(ordered)))], 2)


async def main():
    units_port, phones_port, duration, units, phones = (int(value) for value in sys.argv[1:6])
    share_with_tag = float(sys.argv[6]) if len(sys.argv) > 6 else 0.8
    deadline = time.monotonic() + duration
    unit_latencies, unit_statuses, phone_latencies, phone_statuses = [], {}, [], {}
    tasks = [unit(units_port, n, deadline, unit_latencies, unit_statuses) for n in range(units)]
    tasks += [phone(phones_port, n, deadline, share_with_tag, phone_latencies, phone_statuses) for n in range(phones)]
    await asyncio.gather(*tasks)
    print(json.dumps({
        "units": {"replies": len(unit_latencies), "p50": percentile(unit_latencies, 0.5),
                  "p99": percentile(unit_latencies, 0.99), "statuses": unit_statuses},
        "phones": {"replies": len(phone_latencies), "per_second": round(len(phone_latencies) / duration, 1),
                   "p50": percentile(phone_latencies, 0.5), "p99": percentile(phone_latencies, 0.99),
                   "statuses": {str(key): value for key, value in phone_statuses.items()}},
    }))


asyncio.run(main())
