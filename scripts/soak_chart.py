#!/usr/bin/env python3
"""Draws a soak run's CSV as a PNG chart, prints its figures and judges it.

The run fails when resident memory or open descriptors keep growing (the median of the
last quarter of the run above that of the second quarter, after the first tenth as
warm-up, by more than 5 MiB and 5 % for memory or 5 descriptors) or when any call failed.
"""
import csv
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

source, chart = sys.argv[1], sys.argv[2]
with open(source) as f:
    rows = [{key: float(value) for key, value in row.items()} for row in csv.DictReader(f)]
if len(rows) < 4:
    print("soak: too few samples to judge (%d)" % len(rows), file=sys.stderr)
    sys.exit(1)

minutes = [row["minute"] for row in rows]
figure, axes = plt.subplots(4, 1, figsize=(7, 8), sharex=True)
axes[0].plot(minutes, [row["rss_mib"] for row in rows], color="tab:blue")
axes[0].set_ylabel("memory (MiB)")
axes[1].plot(minutes, [row["descriptors"] for row in rows], color="tab:orange")
axes[1].set_ylabel("descriptors")
axes[2].plot(minutes, [row["p50_ms"] for row in rows], label="p50")
axes[2].plot(minutes, [row["p99_ms"] for row in rows], label="p99")
axes[2].set_ylabel("reply (ms)")
axes[2].legend(loc="upper right")
axes[3].plot(minutes, [row["scores_taken_per_min"] for row in rows], color="tab:green")
axes[3].set_ylabel("scores taken / min")
axes[3].set_xlabel("minutes")
for axis in axes:
    # From zero, with room above the highest line: a flat line is seen to be flat.
    axis.set_ylim(bottom=0, top=max(max(line.get_ydata()) for line in axis.get_lines()) * 1.25 or 1)
    axis.grid(alpha=0.3)
figure.suptitle("Lumivane soak: 100 units polling every second, scores at 24 a minute")
figure.tight_layout()
figure.savefig(chart, dpi=72)

settled = rows[max(1, len(rows) // 10):]
quarter = max(1, len(settled) // 4)
second = settled[quarter:2 * quarter]
last = settled[-quarter:]


def median(part, key):
    return statistics.median(row[key] for row in part)


rss_before, rss_after = median(second, "rss_mib"), median(last, "rss_mib")
fds_before, fds_after = median(second, "descriptors"), median(last, "descriptors")
replies = sum(row["replies"] for row in rows)
failures = sum(row["failures"] for row in rows)
print("soak: %.0f minutes, %d replies, %d failed" % (minutes[-1], replies, failures))
print("  memory %.1f -> %.1f MiB (second quarter -> last quarter, medians), max %.1f MiB"
      % (rss_before, rss_after, max(row["rss_mib"] for row in rows)))
print("  descriptors %d -> %d, max %d" % (fds_before, fds_after, max(row["descriptors"] for row in rows)))
print("  reply p50 %.2f ms (median of periods), p99 up to %.2f ms, max %.2f ms"
      % (median(rows, "p50_ms"), max(row["p99_ms"] for row in rows), max(row["max_ms"] for row in rows)))
print("  scores taken %.1f a minute (median)" % median(settled, "scores_taken_per_min"))
print("  chart: %s" % chart)

failed = []
if rss_after - rss_before > max(5.0, 0.05 * rss_before):
    failed.append("memory keeps growing")
if fds_after - fds_before > 5:
    failed.append("descriptors keep growing")
if failures:
    failed.append("%d calls failed" % failures)
if failed:
    print("soak FAILED: " + ", ".join(failed), file=sys.stderr)
    sys.exit(1)
print("soak passed: memory and descriptors flat")
