"""The real binary under Xvfb: the page shows the host's state, the title bar moves, minimizes,
maximizes, restores and closes the window; one instance only."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, cleanup, main_alone, temp_data_home  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/release/dravine"
OUT = sys.argv[2] if len(sys.argv) > 2 else "build/e2e"

# The title bar is 34 px high; its three buttons are 46 px wide at the right end.
TITLE_Y = 17
BUTTON_FROM_RIGHT = {"minimize": 115, "maximize": 69, "close": 23}


def click_button(x, window, name):
    left, top, width, _ = x.geometry(window)
    x.click(left + width - BUTTON_FROM_RIGHT[name], top + TITLE_Y)


def wait_for(check, what, timeout=5):
    """Waits until check() holds; `what` names the wait, or is called for a description."""
    deadline = time.time() + timeout
    while not check():
        if time.time() > deadline:
            raise AssertionError(f"never {what() if callable(what) else what}")
        time.sleep(0.05)


def main():
    data_home = temp_data_home()
    with XSession() as x:
        env = dict(x.env, XDG_DATA_HOME=data_home)
        app = subprocess.Popen([BINARY], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            window = x.find_window("Dravine")
            info = x.window_info(window)
            assert (info["Width"], info["Height"]) == ("1100", "720"), info
            extents = x.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False)
            assert "0, 0, 0, 0" in extents or "not found" in extents, f"system frame drawn: {extents}"

            # The page got its state from get_state: the initial state, as text on screen.
            shot = os.path.join(OUT, "main-window.png")
            x.wait_for_text(shot, ["Not found", "No game"])
            assert os.path.isdir(os.path.join(data_home, "Dravine"))
            assert os.path.exists(os.path.join(data_home, "Dravine", "instance.lock"))

            # Dragging the title bar moves the window by as much as the pointer went.
            left, top, _, _ = x.geometry(window)
            # The button is held a moment first, as a hand does: the page asks the host to start the
            # move, which a busy machine answers late.
            x.run("xdotool", "mousemove", "--sync", str(left + 300), str(top + TITLE_Y), "mousedown", "1")
            time.sleep(1.0)
            x.run("xdotool", "mousemove", "--sync", str(left + 360), str(top + TITLE_Y + 30))
            time.sleep(0.3)
            x.run("xdotool", "mousemove", "--sync", str(left + 420), str(top + TITLE_Y + 60))
            time.sleep(0.3)
            x.run("xdotool", "mouseup", "1")
            wait_for(lambda: x.geometry(window)[:2] == (left + 120, top + 60),
                     lambda: f"moved from {(left, top)} by (120, 60): at {x.geometry(window)[:2]}",
                     timeout=10)

            # Maximize fills the screen, the same button restores the size.
            click_button(x, window, "maximize")
            wait_for(lambda: x.geometry(window)[2:] == (1280, 800), "maximized")
            click_button(x, window, "maximize")
            wait_for(lambda: x.geometry(window)[2:] == (1100, 720), "restored")

            # Minimize hides the window; a second start brings it back below.
            click_button(x, window, "minimize")
            x.wait_for_map_state(window, "IsUnMapped")

            # A second start restores the minimized first window and exits 0.
            second = subprocess.run([BINARY], env=env, capture_output=True, timeout=20)
            assert second.returncode == 0, second
            x.wait_for_map_state(window, "IsViewable")
            assert x.active_window() == window, "first window not brought to the front"
            assert len(x.run("xdotool", "search", "--onlyvisible", "--name", "^Dravine$").split()) == 1

            # The close button ends the program.
            click_button(x, window, "close")
            assert app.wait(10) == 0
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
            log = app.stdout.read().decode(errors="replace")
            if log:
                print(log)
    cleanup(data_home)
    print("app e2e: ok")


if __name__ == "__main__":
    # The app starts with no client, even when one or a simulator runs elsewhere on the machine.
    main_alone(main)
