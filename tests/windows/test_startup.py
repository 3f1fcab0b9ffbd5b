#!/usr/bin/env python3
"""dravine.exe under Wine, which has no WebView2 runtime: the start-up reaches the shell, which
says so in a message box and ends with its own exit code once the box is dismissed. Without the
loader DLL beside the program, the box names that instead. Runs on the display it is given."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

NO_WEBVIEW_EXIT_CODE = 3


def start_until_box(program, env):
    """Starts the program and waits for its message box; returns the process and the box."""
    process = subprocess.Popen(["wine", program], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    try:
        box = None
        deadline = time.monotonic() + 120
        while box is None and time.monotonic() < deadline and process.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Dravine$"],
                                   capture_output=True, text=True)
            box = found.stdout.split()[0] if found.stdout.split() else None
            time.sleep(0.2)
        assert box is not None, "no message box appeared (exit code %s)" % process.poll()
        assert process.poll() is None, "the program ended before the box was dismissed"
        return process, box
    except BaseException:
        stop(process)
        raise


def dismiss_box(process, box, expected):
    """Dismisses the box: the program ends with its own code and has said why."""
    try:
        subprocess.run(["xdotool", "key", "--window", box, "Return"], check=True,
                       capture_output=True)
        code = process.wait(timeout=60)
        _, err = process.communicate()
        assert code == NO_WEBVIEW_EXIT_CODE, "exit code %d, stderr: %s" % (code, err)
        assert expected in err, "the message %r is not in: %s" % (expected, err)
    finally:
        stop(process)


def stop(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def run_until_box(program, env, expected):
    dismiss_box(*start_until_box(program, env), expected)


def main():
    build = sys.argv[1]
    env = dict(os.environ, WINEDEBUG="-all")
    program = os.path.join(build, "dravine.exe")
    started = time.monotonic()
    run_until_box(program, env, "needs the Microsoft Edge WebView2 Runtime")
    with tempfile.TemporaryDirectory(dir=build) as alone:
        shutil.copy(program, alone)
        run_until_box(os.path.join(alone, "dravine.exe"), env, "WebView2Loader.dll is missing")
    print("dravine.exe under Wine: the missing WebView2 is reported (%.0f s)" %
          (time.monotonic() - started))


if __name__ == "__main__":
    main()
