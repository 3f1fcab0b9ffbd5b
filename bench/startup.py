"""Start-up benchmark of the real binary (development build) under Xvfb.

Reports the time from process start to the page's first get_state, and the PSS of the
whole process tree (host, web and network processes) one second after that moment.
"""
import os
import re
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from xsession import XSession, cleanup, temp_data_home  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
RUNS = int(os.environ.get("RUNS", "5"))


def tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return int(re.search(r"^Pss:\s+(\d+) kB", f.read(), re.M).group(1))
    except (OSError, AttributeError):
        return 0


def name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def one_run(x):
    data_home = temp_data_home()
    app = subprocess.Popen([BINARY], env=dict(x.env, XDG_DATA_HOME=data_home),
                           stderr=subprocess.PIPE, text=True)
    first = threading.Event()
    found = {}

    def read():
        for line in app.stderr:
            m = re.search(r"\[dev\] first get_state after (\d+) ms", line)
            if m and not first.is_set():
                found["ms"] = int(m.group(1))
                first.set()

    threading.Thread(target=read, daemon=True).start()
    if not first.wait(30):
        app.kill()
        raise RuntimeError("the page never asked for get_state")
    time.sleep(1.0)
    pids = tree(app.pid)
    parts = {(p, name(p)): pss_kib(p) for p in pids}
    app.terminate()
    app.wait(10)
    cleanup(data_home)
    return found["ms"], parts


def main():
    times, totals, last = [], [], {}
    with XSession() as x:
        for _ in range(RUNS):
            ms, parts = one_run(x)
            times.append(ms)
            totals.append(sum(parts.values()))
            last = parts
    print(f"start to first get_state: median {statistics.median(times)} ms "
          f"(runs: {', '.join(map(str, times))})")
    print(f"PSS of the process tree 1 s later: median {statistics.median(totals) / 1024:.1f} MiB")
    for (_, comm), kib in sorted(last.items(), key=lambda kv: -kv[1]):
        print(f"  {comm:<24} {kib / 1024:7.1f} MiB")


if __name__ == "__main__":
    main()
