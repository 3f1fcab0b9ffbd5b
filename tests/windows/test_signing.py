#!/usr/bin/env python3
"""tools/windows/sign.sh, the maker's signing hook, with a code-signing certificate made for the
run: without a certificate it leaves a program as it is; with one it signs it in place, and an
installer built with the hook comes out signed; a wrong password stops it, leaves the program
as it was and never shows the password."""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SIGN = os.path.join(SOURCE, "tools", "windows", "sign.sh")
PASSWORD = "correct-horse-7319"


def make_certificate(folder):
    """A self-signed code-signing certificate in a PKCS#12 file with a password file."""
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=Dravine test signer",
                    "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
    password = os.path.join(folder, "password")
    with open(password, "w") as f:
        f.write(PASSWORD)
    pfx = os.path.join(folder, "signer.pfx")
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pfx,
                    "-passout", "file:" + password], check=True, capture_output=True)
    return pfx, password, cert


def verified(program, cert):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", program],
                          capture_output=True, text=True).returncode == 0


def sign(program, **env):
    variables = {k: v for k, v in os.environ.items() if not k.startswith("SIGN_")}
    return subprocess.run([SIGN, program], env=dict(variables, **env), capture_output=True,
                          text=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    build = os.path.abspath(sys.argv[1])
    helper = os.path.join(build, "tests", "windows", "platform_helper.exe")
    with tempfile.TemporaryDirectory() as work:
        pfx, password, cert = make_certificate(work)
        wrong = os.path.join(work, "wrong")
        with open(wrong, "w") as f:
            f.write("not-" + PASSWORD)
        program = os.path.join(work, "dravine.exe")
        shutil.copy(helper, program)
        original = read(program)

        for env in ({}, {"SIGN_CERT": ""}):
            ran = sign(program, **env)
            assert ran.returncode == 0 and read(program) == original, (env, ran.stderr)

        ran = sign(program, SIGN_CERT=pfx, SIGN_PASSWORD_FILE=wrong)
        assert ran.returncode != 0, "signed with a wrong password"
        assert read(program) == original, "a failed signing changed the program"
        assert PASSWORD not in ran.stdout + ran.stderr and "not-" + PASSWORD not in ran.stderr
        assert not [n for n in os.listdir(work) if n.startswith("dravine.exe.")], "leftovers"

        ran = sign(program, SIGN_CERT=pfx, SIGN_PASSWORD_FILE=password)
        assert ran.returncode == 0, ran.stderr
        assert verified(program, cert), "the signed program does not verify"

        # makensis runs the hook on the installer it writes (and on the uninstaller inside).
        stage = os.path.join(work, "stage")
        os.makedirs(stage)
        shutil.copy(helper, os.path.join(stage, "dravine.exe"))
        shutil.copy(os.path.join(build, "WebView2Loader.dll"), stage)
        setup = os.path.join(work, "Dravine-Setup.exe")
        subprocess.run(["makensis", "-V1", "-WX", "-DVERSION=0.0.1", "-DSTAGE=" + stage,
                        "-DICON=" + os.path.join(build, "generated", "dravine.ico"),
                        "-DSIDE=" + os.path.join(build, "tools", "windows", "installer",
                                                 "side.bmp"),
                        "-DOUTFILE=" + setup, "-DSIGN_SCRIPT=" + SIGN,
                        os.path.join(SOURCE, "tools", "windows", "installer", "dravine.nsi")],
                       env=dict(os.environ, SIGN_CERT=pfx, SIGN_PASSWORD_FILE=password),
                       check=True, capture_output=True)
        assert verified(setup, cert), "the installer does not verify"
    print("sign.sh: skipped without a certificate, signs the program and the installer with one")


if __name__ == "__main__":
    main()
