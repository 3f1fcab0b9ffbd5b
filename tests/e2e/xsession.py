"""A private X display with a window manager, and helpers to look at windows on it."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


# One thread: the text reader's thread pool only spins and waits on a busy machine.
OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


class XSession:
    def __init__(self, compositor=False):
        self.display = None
        self.procs = []
        self.compositor = compositor

    def __enter__(self):
        for n in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.display = f":{n}"
        self.procs.append(subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.time() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            if time.time() > deadline:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        self.env = dict(os.environ, DISPLAY=self.display, NO_AT_BRIDGE="1")
        self.procs.append(subprocess.Popen(["openbox"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if self.compositor:
            self.procs.append(subprocess.Popen(["xcompmgr"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True, check=check).stdout

    def find_window(self, name, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()
            if out:
                return out[0]
            time.sleep(0.1)
        raise AssertionError(f"no visible window named {name!r}")

    def window_info(self, window):
        info = {}
        for line in self.run("xwininfo", "-id", window).splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                info[key.strip()] = value.strip()
        return info

    def wait_for_map_state(self, window, state, timeout=5):
        deadline = time.time() + timeout
        while self.window_info(window)["Map State"] != state:
            if time.time() > deadline:
                raise AssertionError(f"window {window} never became {state}")
            time.sleep(0.05)

    def active_window(self):
        return self.run("xdotool", "getactivewindow", check=False).strip()

    def screenshot(self, path, window="root"):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.run("import", "-window", window, path)
        return path

    def screen_text(self, path):
        # Light text on a dark page reads best enlarged and inverted.
        readable = path + ".ocr.png"
        subprocess.run(["convert", path, "-resize", "200%", "-colorspace", "Gray", "-negate", readable],
                       check=True)
        try:
            return subprocess.run(["tesseract", readable, "-"], capture_output=True, text=True,
                                  env=OCR_ENV).stdout
        finally:
            os.remove(readable)

    def screen_words(self, path):
        """The words read on a screenshot, each as (text, centre x, centre y) in its pixels.
        Read twice: as the text reader sees the inverted page, and once more in black and white,
        which also reads light text on the accent-coloured buttons."""
        words = []
        for extra in ([], ["-threshold", "45%"]):
            readable = path + ".ocr.png"
            subprocess.run(["convert", path, "-resize", "200%", "-colorspace", "Gray", "-negate", *extra,
                            readable], check=True)
            try:
                tsv = subprocess.run(["tesseract", readable, "-", "tsv"], capture_output=True,
                                     text=True, env=OCR_ENV).stdout
            finally:
                os.remove(readable)
            for line in tsv.splitlines()[1:]:
                cells = line.split("\t")
                if len(cells) == 12 and cells[11].strip():
                    left, top, width, height = (int(c) for c in cells[6:10])
                    words.append((cells[11].strip(), (left + width / 2) / 2, (top + height / 2) / 2))
        return words

    def geometry(self, window):
        """The window's position and size on screen: x, y, width, height."""
        info = self.window_info(window)
        return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def wait_for_text(self, path, needles, timeout=20):
        """Takes screenshots until every needle shows on screen; returns the last text."""
        deadline = time.time() + timeout
        text = ""
        while time.time() < deadline:
            text = self.screen_text(self.screenshot(path))
            if all(n in text for n in needles):
                return text
            time.sleep(0.3)
        raise AssertionError(f"screen never showed {needles}; last text:\n{text}")


def alone(command):
    """The command in a process namespace of its own, where no League Client (or simulator) that
    runs elsewhere on the machine can be found; as it is when the namespace cannot be made. A
    shell stands in as the namespace's first process, which would ignore a plain SIGTERM."""
    inner = ["sh", "-c", '"$@" & wait $!', "sh"] + list(command)
    for prefix in (["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"],
                   ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc",
                    "--kill-child"]):
        if subprocess.run(prefix + ["true"], capture_output=True).returncode == 0:
            return prefix + inner
    print("warning: no process namespace; a League Client running elsewhere may be found")
    return list(command)


def main_alone(main):
    """Runs main() in a process namespace of its own (see alone): the script starts itself again
    inside one and exits with its code."""
    if os.environ.get("DRAVINE_E2E_ALONE") == "1":
        main()
    else:
        sys.exit(subprocess.run(alone([sys.executable] + sys.argv),
                                env=dict(os.environ, DRAVINE_E2E_ALONE="1")).returncode)


def start(command, **popen_args):
    """A process in a session of its own, so that stop() ends everything it started."""
    return subprocess.Popen(command, start_new_session=True, **popen_args)


def stop(process, timeout=10):
    """Ends a process made by start() with its whole process group."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        process.wait()


def temp_data_home():
    return tempfile.mkdtemp(prefix="dravine-e2e-")


def cleanup(path):
    shutil.rmtree(path, ignore_errors=True)
