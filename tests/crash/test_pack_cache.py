#!/usr/bin/env python3
"""The pack cache survives a crash and a full disk.

Kills the writer with SIGKILL at random moments while it saves the cache (KILLS times) and
checks after each kill that the next start loads one whole pack, the old or the new. Then fills
the disk during a save (a small tmpfs when this user may mount one, a file-size limit always)
and checks that the save reports the error, the old pack still loads and no temporary file is
left behind.

Usage: test_pack_cache.py WRITER WORKDIR [KILLS]
"""
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import time

WRITER, WORK = sys.argv[1], os.path.abspath(sys.argv[2])
KILLS = int(sys.argv[3]) if len(sys.argv) > 3 else 200
CACHE, TEMPORARY = "data-pack.json", "data-pack.json.tmp"


def run(*args, **options):
    return subprocess.run([WRITER, *args], capture_output=True, text=True, timeout=60, **options)


def load(folder):
    return run("load", folder).stdout.strip()


def save_once(folder, which, **options):
    return run("save-once", folder, which, **options)


def fresh(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def wait_for_save(writer):
    """Returns once the writer holds the temporary file open: its first save has begun."""
    fds = f"/proc/{writer.pid}/fd"
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            if any(os.readlink(os.path.join(fds, fd)).endswith(TEMPORARY) for fd in os.listdir(fds)):
                return
        except OSError:
            pass  # a descriptor closed while we looked
        time.sleep(0.001)
    sys.exit("crash: the writer never started a save")


def kill_test():
    folder = fresh("kills")
    started = time.monotonic()
    assert save_once(folder, "A").returncode == 0
    # Kills spread over the first few saves of each run; a save's length is measured here, on
    # this machine and under its present load (start-up included, so the window is generous).
    window = 3 * (time.monotonic() - started)
    rng = random.Random(int(os.environ.get("CRASH_SEED", time.time())))
    mid_write, seen = 0, {"A": 0, "B": 0}
    started = time.monotonic()
    for kill in range(KILLS):
        writer = subprocess.Popen([WRITER, "save", folder, str(rng.randrange(2))])
        wait_for_save(writer)
        time.sleep(rng.uniform(0, window))
        writer.send_signal(signal.SIGKILL)
        writer.wait()
        if os.path.exists(os.path.join(folder, TEMPORARY)):
            mid_write += 1
        found = load(folder)
        if found not in seen:
            sys.exit(f"kill {kill + 1}: the next start found {found!r} instead of a whole pack")
        seen[found] += 1
        if (kill + 1) % 25 == 0:
            print(f"crash: {kill + 1} kills, {mid_write} during a write, {seen}", flush=True)
    if mid_write == 0 or not seen["A"] or not seen["B"]:
        sys.exit(f"crash: the kills missed the saves ({mid_write} during a write, {seen})")
    print(f"crash: {KILLS} kills, {mid_write} during a write, 0 packs lost "
          f"(then A {seen['A']}, B {seen['B']}) in {time.monotonic() - started:.0f} s")
    # A save after all those leftovers still works.
    assert save_once(folder, "B").returncode == 0 and load(folder) == "B"


def check_full(folder, how, **options):
    assert save_once(folder, "A").returncode == 0
    before = open(os.path.join(folder, CACHE), "rb").read()
    failed = save_once(folder, "B", **options)
    if failed.returncode != 1 or not failed.stdout.strip():
        sys.exit(f"full disk ({how}): the save did not report its failure: {failed}")
    if open(os.path.join(folder, CACHE), "rb").read() != before or load(folder) != "A":
        sys.exit(f"full disk ({how}): the old pack did not survive")
    if os.path.exists(os.path.join(folder, TEMPORARY)):
        sys.exit(f"full disk ({how}): the temporary file was left behind")
    print(f"crash: full disk ({how}) reported {failed.stdout.strip()!r}, old pack kept")


def full_disk_tests():
    limited = fresh("file-size-limit")

    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

    check_full(limited, "file-size limit", preexec_fn=limit)

    mount = fresh("tmpfs")
    # Room for one pack (3 MiB) but not for the next one beside it.
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=5m", "tmpfs", mount],
                      capture_output=True).returncode != 0:
        print("crash: tmpfs not mountable here; the file-size limit stood for a full disk")
        return
    try:
        check_full(mount, "5 MiB tmpfs")
    finally:
        subprocess.run(["umount", mount], check=True)


if __name__ == "__main__":
    kill_test()
    full_disk_tests()
    print("crash: pack cache passed")
