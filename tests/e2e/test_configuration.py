"""Start-up and launcher.ini: what the user sees for a missing, broken or usable configuration."""

import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (APP_NAME, FOUND_MESSAGE, MSG_CONFIG_BROKEN, MSG_CONFIG_NOT_FOUND,
                     MSG_NO_INSTALLER, LauncherTestCase)


class MissingConfiguration(LauncherTestCase):
    """launcher.ini that cannot be opened: one error box, then status 1."""

    def test_cannot_be_opened(self):
        def absent(case):
            pass

        def directory(case):
            os.mkdir(os.path.join(case.cwd, "launcher.ini"))

        def only_beside_the_program(case):
            # A copy of the program with a usable launcher.ini beside it, started elsewhere.
            program_dir = os.path.join(case.tmp, "program")
            os.mkdir(program_dir)
            program = os.path.join(program_dir, "launcher")
            shutil.copy2(os.environ["LAUNCHER"], program)
            with open(os.path.join(program_dir, "launcher.ini"), "w") as f:
                f.write("jar = installer.jar\n")
            open(os.path.join(program_dir, "installer.jar"), "w").close()
            return program

        def symlink_loop(case):
            # Cannot be opened even by root (ELOOP).
            os.symlink("launcher.ini", os.path.join(case.cwd, "launcher.ini"))

        def dangling_symlink(case):
            os.symlink("nowhere/launcher.ini", os.path.join(case.cwd, "launcher.ini"))

        def read_fails(case):
            # Opens, but its read fails (EINVAL): that is no end of the file.
            path = "/sys/class/net/lo/speed"
            try:
                with open(path, "rb") as f:
                    f.read()
                case.skipTest(f"{path} reads here: no file whose read fails")
            except FileNotFoundError:
                case.skipTest(f"{path} is missing here: no file whose read fails")
            except OSError:
                pass
            os.symlink(path, os.path.join(case.cwd, "launcher.ini"))

        cases = [absent, directory, only_beside_the_program, symlink_loop, dangling_symlink,
                 read_fails]
        for setup in cases:
            with self.case(setup.__name__):
                program = setup(self)
                # A JRE is there: had the configuration been read, the installer would run.
                home = self.fake_jre()
                run = self.launch(env={"JAVA_HOME": home}, program=program)
                self.assertOnlyWindowIsBox(run, APP_NAME, MSG_CONFIG_NOT_FOUND)
                self.assertEqual(run.stdout(), b"")
                self.assertEqual(self.calls("java"), [])

    def test_no_read_permission(self):
        path = self.write_ini("jar = installer.jar\n")
        os.chmod(path, 0)
        program = None
        if os.geteuid() == 0:
            # Root reads any file whatever its mode, through two capabilities: as root the
            # launcher runs without them (setpriv takes them out of what exec can give).
            caps = "-dac_override,-dac_read_search"
            program = self.launcher_script(
                "launcher-without-file-access-override",
                f'exec setpriv --inh-caps={caps} --bounding-set={caps} -- "$launcher" "$@"')
        run = self.launch(env={"JAVA_HOME": self.fake_jre()}, program=program)
        self.assertOnlyWindowIsBox(run, APP_NAME, MSG_CONFIG_NOT_FOUND)


class BrokenConfiguration(LauncherTestCase):
    """A file that opens but gives no installer archive."""

    CASES = [
        # (name, content of launcher.ini, extra environment)
        ("no jar key", "jre = setup.exe\ndownload = https://example.org/java\n", {}),
        ("empty file", b"", {}),
        ("only comments and blank lines", "; comment\n# another\n\n  \t\n   ; indented\n", {}),
        ("jar empty in win32, set at top level", "jar = a.jar\n[win32]\njar =\n", {}),
        ("jar only in a group that is not read", "[win64]\njar = a.jar\n[win32/x]\njar = b.jar\n", {}),
        ("jar an empty quoted value", 'jar = ""\n', {}),
        ("jar a variable set to the empty string", "jar = $EMPTY_DIR\n", {"EMPTY_DIR": ""}),
        ("saved as UTF-16", "jar = installer.jar\r\n".encode("utf-16"), {}),
        ("saved as UTF-16 without byte-order mark", "jar = installer.jar\n".encode("utf-16-le"), {}),
        ("binary garbage", bytes((i * 73 + 41) % 256 for i in range(4096)), {}),
    ]

    def test_broken(self):
        for name, content, env in self.CASES:
            with self.case(name):
                self.write_ini(content)
                open(os.path.join(self.cwd, "installer.jar"), "w").close()
                open(os.path.join(self.cwd, "a.jar"), "w").close()
                run = self.launch(env={"JAVA_HOME": self.fake_jre(), **env})
                self.assertOnlyWindowIsBox(run, APP_NAME, MSG_CONFIG_BROKEN)
                self.assertEqual(run.stdout(), b"", "the JRE search ran after a configuration error")
                self.assertEqual(self.calls("java"), [])

    def test_garbage_really_names_no_jar(self):
        # Guards the table above: its garbage must not define the key by chance.
        garbage = dict((n, c) for n, c, _ in self.CASES)["binary garbage"]
        self.assertNotIn(b"jar", garbage.lower())


class LargeConfiguration(LauncherTestCase):
    """Huge files are read to their end without a crash or a hang."""

    def test_hundred_megabytes_of_comments_then_jar(self):
        path = os.path.join(self.cwd, "launcher.ini")
        line = b"; " + b"x" * 1021 + b"\n"
        with open(path, "wb") as f:
            for _ in range(100 * 1024):
                f.write(line)
            f.write(b"jar = installer.jar\n")
        os.utime(path, ns=(harness.OLD_MTIME_NS, harness.OLD_MTIME_NS))
        self.assertGreaterEqual(os.path.getsize(path), 100 * 1024 * 1024)
        open(os.path.join(self.cwd, "installer.jar"), "w").close()
        run = self.launch(env={"JAVA_HOME": self.fake_jre()})
        self.assertEqual(run.wait_exit(timeout=60), 0)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])

    def test_single_line_of_several_megabytes(self):
        # A jar value far longer than any file name: no such installer, and no crash.
        self.write_ini(b"jar = " + b"a" * (6 * 1024 * 1024) + b".jar\n")
        run = self.launch(env={"JAVA_HOME": self.fake_jre()})
        self.assertMessageBox(run, APP_NAME, MSG_NO_INSTALLER, timeout=30)
        run.press_button("OK")
        self.assertEqual(run.wait_exit(), 1)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual(self.calls("java"), [])


class UsableConfiguration(LauncherTestCase):
    """A usable file: no box, and the jar value reaches java as the file gives it."""

    CASES = [
        # (name, content of launcher.ini, extra environment, jar value java receives)
        ("the shipped example, CR LF line ends",
         "; The launcher reads this file.\r\njar = installer.jar\r\ndownload = https://jdk.java.net/\r\n"
         "\r\n[win32]\r\n; keys here override the ones above\r\n", {}, b"installer.jar"),
        ("jar only in win32", "download = x\n[win32]\njar=setup.jar\n", {}, b"setup.jar"),
        ("names in other case", "JAR = a.jar\n[WIN32]\nJar = b.jar\n", {}, b"b.jar"),
        ("win32 opened by /win32 after a group that is not read",
         "jar = a.jar\n[other]\njar = c.jar\n[/win32]\njar = b.jar\n", {}, b"b.jar"),
        ("the later of two lines", "jar = a.jar\njar = b.jar\n", {}, b"b.jar"),
        ("an immutable first line", "!jar = a.jar\njar = b.jar\n", {}, b"a.jar"),
        ("a header without its bracket is ignored", "jar = a.jar\n[win32\njar = b.jar\n", {}, b"b.jar"),
        ("CR-only line ends", "; c\rjar = cr.jar\rdownload = x\r", {}, b"cr.jar"),
        ("saved as UTF-8 with a byte-order mark", b"\xef\xbb\xbfjar = setup.jar\r\n", {}, b"setup.jar"),
        ("a NUL byte ends the text", b"jar = a.jar\n\0jar = b.jar\n", {}, b"a.jar"),
        ("a semicolon belongs to the value", "jar  =  setup.jar ; installer\n", {},
         b"setup.jar ; installer"),
        ("trailing blanks are kept", "jar = b.jar  \n", {}, b"b.jar  "),
        ("a quoted value", 'jar = "my setup.jar"\n', {}, b"my setup.jar"),
        ("escapes", "jar = dir\\\\sub\\\".jar\n", {}, b'dir\\sub".jar'),
        ("a lone backslash drops the next character", "jar = C:\\setup.jar\n", {}, b"C:etup.jar"),
        ("${NAME}", "jar = ${APP_DIR}/inst.jar\n", {"APP_DIR": "sub"}, b"sub/inst.jar"),
        ("$(NAME)", "jar = $(APP_DIR)/inst.jar\n", {"APP_DIR": "sub"}, b"sub/inst.jar"),
        ("%NAME%", "jar = %APP_DIR%/inst.jar\n", {"APP_DIR": "sub"}, b"sub/inst.jar"),
        ("$NAME", "jar = $APP_DIR/inst.jar\n", {"APP_DIR": "sub"}, b"sub/inst.jar"),
        ("an unset variable stays as written", "jar = ${NO_SUCH_DIR}/inst.jar\n", {},
         b"${NO_SUCH_DIR}/inst.jar"),
        ("an escaped dollar", "jar = \\\\$APP_DIR.jar\n", {"APP_DIR": "sub"}, b"$APP_DIR.jar"),
        # The toolkit sets this one in its own environment as it starts; the user did not.
        ("a variable that only the toolkit sets", "jar = $G_FILENAME_ENCODING.jar\n", {},
         b"$G_FILENAME_ENCODING.jar"),
    ]

    def test_usable(self):
        for name, content, env, jar in self.CASES:
            with self.case(name):
                self.write_ini(content)
                target = os.path.join(os.fsencode(self.cwd), jar)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                open(target, "wb").close()
                run = self.launch(env={"JAVA_HOME": self.fake_jre(), **env})
                self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
                self.assertEqual(run.stdout(), FOUND_MESSAGE)
                self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", jar]])
                self.assertEqual(run.managed_windows(), [], "a window came up on a usable run")


if __name__ == "__main__":
    harness.main()
