"""The real binary under Xvfb: the page shows the host's state; one instance only."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, cleanup, temp_data_home  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/release/dravine"
OUT = sys.argv[2] if len(sys.argv) > 2 else "build/e2e"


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
            x.wait_for_text(shot, ["Client not connected", "Game noGame", "Last error none"])
            assert os.path.isdir(os.path.join(data_home, "Dravine"))
            assert os.path.exists(os.path.join(data_home, "Dravine", "instance.lock"))

            # A second start restores the minimized first window and exits 0.
            x.run("xdotool", "windowminimize", window)
            x.wait_for_map_state(window, "IsUnMapped")
            second = subprocess.run([BINARY], env=env, capture_output=True, timeout=20)
            assert second.returncode == 0, second
            x.wait_for_map_state(window, "IsViewable")
            assert x.active_window() == window, "first window not brought to the front"
            assert len(x.run("xdotool", "search", "--onlyvisible", "--name", "^Dravine$").split()) == 1

            # Closing the main window ends the program.
            x.run("xdotool", "windowactivate", "--sync", window, "key", "alt+F4")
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
    main()
