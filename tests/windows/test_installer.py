#!/usr/bin/env python3
"""Dravine-Setup-<version>.exe under Wine, silently, in a Wine prefix made fresh for it: an
install over an older version replaces the program and keeps the player's files; the program,
the shortcut and the "Apps & features" entry are there; a running Dravine stops both the
installer and the uninstaller; the installed program reports the missing WebView2 Runtime; the
uninstaller removes the program and its entry and keeps the player's files unless asked.
Runs on the display it is given."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_startup import dismiss_box, start_until_box  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dravine"
# Where Microsoft documents the Evergreen WebView2 Runtime's version, for the machine and the user.
WEBVIEW2_CLIENT = r"Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
WEBVIEW2_MACHINE = "HKLM\\SOFTWARE\\WOW6432Node\\" + WEBVIEW2_CLIENT
WEBVIEW2_USER = "HKCU\\Software\\" + WEBVIEW2_CLIENT
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OLDER_VERSION = "0.0.1"


def project_version(build):
    with open(os.path.join(build, "generated", "version.h")) as header:
        return re.search(r'kProgramVersion\[\] = "([^"]+)"', header.read()).group(1)


def version_resource(path, key):
    """A value of a program's version resource (its UTF-16 string table)."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(key.encode("utf-16-le") + b"\0\0")
    assert at >= 0, "%s has no %s" % (path, key)
    at += len(key) * 2 + 2
    while data[at:at + 2] == b"\0\0":  # the padding to the value's 32-bit boundary
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


class Prefix:
    """A Wine prefix of its own, made fresh."""

    def __init__(self, folder):
        self.env = dict(os.environ, WINEPREFIX=folder, WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        shutil.rmtree(folder, ignore_errors=True)
        self.run("wineboot", "-i")
        self.wait()
        self.appdata = self.folder("%APPDATA%")
        self.localappdata = self.folder("%LOCALAPPDATA%")
        self.programs = os.path.join(self.appdata, "Microsoft", "Windows", "Start Menu",
                                     "Programs")

    def run(self, *command, timeout=300):
        return subprocess.run(list(command), env=self.env, capture_output=True, text=True,
                              timeout=timeout)

    def wine(self, *command, timeout=300):
        return self.run("wine", *command, timeout=timeout)

    def wait(self):
        """Until every process of the prefix has ended (the uninstaller runs on as a copy)."""
        self.run("wineserver", "-w")

    def unix(self, windows_path):
        return self.run("winepath", "-u", windows_path).stdout.strip()

    def folder(self, variable):
        return self.unix(self.wine("cmd", "/c", "echo", variable).stdout.strip())

    def uninstall_entry(self):
        """The entry's values by name, or None when there is no entry."""
        found = self.wine("reg", "query", UNINSTALL_KEY)
        if found.returncode != 0:
            return None
        values = {}
        for line in found.stdout.splitlines():
            match = re.match(r"\s+(\S+)\s+REG_\w+\s+(.*)$", line)
            if match:
                values[match.group(1)] = match.group(2).strip()
        return values


def find_window(pattern, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    raise AssertionError("no window named %r appeared" % pattern)


def page_after_welcome(prefix, setup, work):
    """The installer with its pages: the text of the page after the welcome page, as read from
    the screen. Leaves the installer on that page and then ends it."""
    process = subprocess.Popen(["wine", setup], env=prefix.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = find_window(r"^Dravine .* Setup$")
        time.sleep(1)
        subprocess.run(["xdotool", "key", "--window", window, "Return"], check=True,
                       capture_output=True)
        time.sleep(3)
        shot = os.path.join(work, "page.png")
        subprocess.run(["import", "-window", window, "-resize", "200%", shot], check=True)
        return subprocess.run(["tesseract", shot, "-"], capture_output=True,
                              text=True).stdout
    finally:
        prefix.run("wineserver", "-k")
        process.wait()


def check_webview2_page(prefix, setup, work, program):
    """The runtime's page shows, and nothing installs past it, only when no documented key
    holds a version; with one, Next installs at once."""
    cases = [  # (key, version), whether the page shows
        ((None, None), True),
        ((WEBVIEW2_USER, "0.0.0.0"), True),
        ((WEBVIEW2_MACHINE, "131.0.2903.40"), False),
        ((WEBVIEW2_USER, "131.0.2903.40"), False),
    ]
    for (key, version), shown in cases:
        if key:
            prefix.wine("reg", "add", key, "/v", "pv", "/d", version, "/f")
        text = page_after_welcome(prefix, setup, work)
        if key:
            prefix.wine("reg", "delete", key, "/f")
        assert ("WebView2 Runtime needed" in text) == shown, (key, version, text)
        assert os.path.isfile(program) != shown, (key, version, "installed" if shown else "not")
        if not shown:
            assert prefix.wine(os.path.join(os.path.dirname(program), "uninstall.exe"),
                               "/S").returncode == 0
            prefix.wait()


def make_older_installer(build, folder):
    """The same installer, as an older version whose program is another one."""
    stage = os.path.join(folder, "stage")
    os.makedirs(stage)
    shutil.copy(os.path.join(build, "tests", "windows", "platform_helper.exe"),
                os.path.join(stage, "dravine.exe"))
    shutil.copy(os.path.join(build, "WebView2Loader.dll"), stage)
    setup = os.path.join(folder, "Dravine-Setup-%s.exe" % OLDER_VERSION)
    subprocess.run(["makensis", "-V1", "-WX", "-DVERSION=" + OLDER_VERSION, "-DSTAGE=" + stage,
                    "-DICON=" + os.path.join(build, "generated", "dravine.ico"),
                    "-DSIDE=" + os.path.join(build, "tools", "windows", "installer", "side.bmp"),
                    "-DOUTFILE=" + setup,
                    os.path.join(SOURCE, "tools", "windows", "installer", "dravine.nsi")],
                   check=True)
    return setup


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    build = os.path.abspath(sys.argv[1])
    version = project_version(build)
    setup = os.path.join(build, "Dravine-Setup-%s.exe" % version)
    shipped = os.path.join(build, "tools", "windows", "installer", "stage")
    started = time.monotonic()
    assert version_resource(setup, "ProductVersion") == version
    with tempfile.TemporaryDirectory(dir=build) as work:
        older = make_older_installer(build, work)
        prefix = Prefix(os.path.join(build, "wine-installer"))
        installed = os.path.join(prefix.localappdata, "Programs", "Dravine")
        program = os.path.join(installed, "dravine.exe")
        shortcut = os.path.join(prefix.programs, "Dravine.lnk")
        data = os.path.join(prefix.appdata, "Dravine")
        journal = os.path.join(data, "match-history.json")
        journal_bytes = b'{"games":[{"gameId":7001,"champion":"Ashe","win":true}]}'
        profile = os.path.join(prefix.localappdata, "Dravine", "WebView2", "Local State")

        check_webview2_page(prefix, setup, work, program)

        assert prefix.wine(older, "/S").returncode == 0, "the older version did not install"
        assert prefix.uninstall_entry()["DisplayVersion"] == OLDER_VERSION
        write(journal, journal_bytes)
        write(profile, b"{}")

        # Over the older version: the program replaced, the player's files kept.
        assert prefix.wine(setup, "/S").returncode == 0, "the installer failed"
        assert same_bytes(program, os.path.join(shipped, "dravine.exe")), "the program was kept"
        for name in ("WebView2Loader.dll", "uninstall.exe"):
            assert os.path.isfile(os.path.join(installed, name)), name + " is missing"
        assert version_resource(program, "ProductVersion") == version
        assert version_resource(program, "FileVersion") == version
        with open(shortcut, "rb") as link:
            assert b"dravine.exe" in link.read().lower(), "the shortcut does not start Dravine"
        entry = prefix.uninstall_entry()
        location = prefix.run("winepath", "-w", installed).stdout.strip()
        uninstaller = location + "\\uninstall.exe"
        expected = {"DisplayName": "Dravine", "DisplayVersion": version, "Publisher": "Dravine",
                    "InstallLocation": location, "UninstallString": '"%s"' % uninstaller,
                    "QuietUninstallString": '"%s" /S' % uninstaller}
        assert {k: entry.get(k) for k in expected} == expected, entry
        size = sum(os.path.getsize(os.path.join(installed, n)) for n in os.listdir(installed))
        assert abs(int(entry["EstimatedSize"], 16) - size // 1024) <= 8, entry["EstimatedSize"]
        with open(journal, "rb") as f:
            assert f.read() == journal_bytes, "the journal changed"

        # Started from the installed place: the missing runtime said, and while its box is up
        # neither the installer nor the uninstaller changes anything.
        process, box = start_until_box(program, prefix.env)
        try:
            assert prefix.wine(setup, "/S").returncode != 0, "installed over a running Dravine"
            # _?= runs the uninstaller in place, so that its exit code is the run's.
            ran = prefix.wine(uninstaller, "/S", "_?=" + location)
            assert ran.returncode != 0, "uninstalled a running Dravine"
            assert os.path.isfile(program) and prefix.uninstall_entry() is not None
        finally:
            dismiss_box(process, box, "needs the Microsoft Edge WebView2 Runtime")

        # The uninstaller as "Apps & features" runs it silently: the player's files stay.
        assert prefix.wine(uninstaller, "/S").returncode == 0
        prefix.wait()
        assert not os.path.exists(installed), os.listdir(installed)
        assert not os.path.exists(shortcut), "the shortcut is left"
        assert prefix.uninstall_entry() is None, "the uninstall entry is left"
        with open(journal, "rb") as f:
            assert f.read() == journal_bytes, "the journal changed"
        assert os.path.isfile(profile), "the web view's profile was removed"

        # Asked to, it also removes the player's files.
        assert prefix.wine(setup, "/S").returncode == 0, "the installer failed"
        assert prefix.wine(uninstaller, "/S", "/REMOVEDATA").returncode == 0
        prefix.wait()
        for gone in (installed, data, os.path.dirname(os.path.dirname(profile))):
            assert not os.path.exists(gone), gone + " is left"
        assert prefix.uninstall_entry() is None, "the uninstall entry is left"
    print("Dravine-Setup-%s.exe under Wine (%.1f MB): installs over an older version, keeps the "
          "journal, uninstalls; the WebView2 page (%.0f s)" % (version, os.path.getsize(setup) / 1e6,
                                            time.monotonic() - started))


if __name__ == "__main__":
    main()
