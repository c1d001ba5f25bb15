"""The road on which a JRE is found: the installer is run with it and waited for."""

import os
import shutil
import signal
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (APP_NAME, CHOICE_TITLE, FOUND_MESSAGE, JRE_KEY, MSG_CONFIG_BROKEN,
                     MSG_LAUNCH_FAILED, MSG_NO_INSTALLER, Expand, LauncherTestCase)


class FoundRoadTestCase(LauncherTestCase):

    def installer(self, name=b"installer.jar"):
        """An installer archive in the working directory and a launcher.ini naming it."""
        path = os.path.join(os.fsencode(self.cwd), name)
        with open(path, "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)
        self.write_ini(b"jar = " + name + b"\n")
        return path

    def assertFailsWithBox(self, run, text):
        """The run's only window is the error box with text; OK ends it with status 1;
        the choice dialog never shows."""
        self.assertOnlyWindowIsBox(run, APP_NAME, text)
        self.assertNotIn(CHOICE_TITLE, run.managed_windows())


class InstallerRun(FoundRoadTestCase):

    def test_runs_installer_and_ends_with_zero_whatever_it_returns(self):
        for status in (0, 1, 255):
            with self.case(f"installer status {status}"):
                self.installer()
                home = self.fake_jre(status=status)
                run = self.launch(env={"JAVA_HOME": home})
                self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
                self.assertEqual(run.stdout(), FOUND_MESSAGE)
                self.assertEqual(len(run.stdout()), 48)
                calls = self.calls("java")
                self.assertEqual(len(calls), 1)
                self.assertEqual(calls[0].program, os.fsencode(home) + b"/bin/java")
                self.assertEqual(calls[0].argv, [b"-jar", b"installer.jar"])
                self.assertEqual(calls[0].cwd, os.fsencode(os.path.realpath(self.cwd)))
                self.assertEqual(run.managed_windows(), [])

    def test_installer_killed_by_a_signal_is_a_failed_launch(self):
        self.installer()
        run = self.launch(env={"JAVA_HOME": self.fake_jre(signal_name="KILL")})
        self.assertFailsWithBox(run, MSG_LAUNCH_FAILED)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual(len(self.calls("java")), 1)

    def test_found_message_is_out_before_the_installer_starts(self):
        # Said at once, so that a launcher ended by a signal while it waits has said it.
        self.installer()
        # The installer is held until the launcher has been ended.
        run = self.launch(env={"JAVA_HOME": self.fake_jre(hold=True)})
        self.wait_for_call("java")
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        run.popen.terminate()
        self.assertEqual(run.wait_exit(), -signal.SIGTERM)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)

    def test_closed_standard_streams_are_the_null_device(self):
        # Started without standard input, output and error, the launcher gives each the null
        # device before the toolkit opens anything: its message lands nowhere else.
        self.installer()
        record = os.path.join(self.tmp, "streams")
        home = self.fake_jre(script=f'for fd in 0 1 2; do readlink /proc/$PPID/fd/$fd; done > "{record}"')
        closing = self.launcher_script("closing-launcher", 'exec "$launcher" <&- >&- 2>&-')
        run = self.launch(env={"JAVA_HOME": home}, program=closing)
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])
        with open(record) as f:
            self.assertEqual(f.read().split(), ["/dev/null"] * 3)
        self.assertEqual(run.managed_windows(), [])

    def test_without_a_display_nothing_runs(self):
        self.installer()
        run = self.launch(env={"JAVA_HOME": self.fake_jre(), "DISPLAY": None, "WAYLAND_DISPLAY": None})
        self.assertEqual(run.wait_exit(), 1)
        self.assertIn(b"Unable to initialize GTK+", run.stderr())
        self.assertEqual(run.stdout(), b"")
        self.assertEqual(self.calls("java"), [])

    def test_waits_for_the_installer_without_using_the_processor(self):
        # The installer runs until the test lets it end.
        self.installer()
        run = self.launch(env={"JAVA_HOME": self.fake_jre(hold=True)})
        self.wait_for_call("java")
        # The launcher sleeps until the installer's end wakes it.  Over two seconds its threads
        # are switched out a few times at most, however busy the machine, where a wait that
        # looks every so often is switched out at each look; and it uses next to no processor
        # time, where a wait that spins uses all it gets.
        switches, used = harness.context_switches(run.pid), harness.cpu_seconds(run.pid)
        time.sleep(2)
        switches = harness.context_switches(run.pid) - switches
        used = harness.cpu_seconds(run.pid) - used
        self.assertTrue(run.running(), "the launcher did not wait for the installer")
        self.assertLess(switches, 10, f"the launcher was switched out {switches} times in 2 s of waiting")
        self.assertLess(used, 0.3, f"the launcher used {used:.2f} s of processor time in 2 s of waiting")
        self.release("java")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)

    def test_command_line_arguments_change_nothing(self):
        argument_lists = [
            ["--help"],
            ["--display=:0"],
            ["--display", ":0", "--class=Other", "--name=other", "--g-fatal-warnings"],
            ["-h", "--version", "launcher.ini", "other.jar"],
        ]
        for args in argument_lists:
            with self.case(" ".join(args)):
                # The installer runs as always ...
                self.installer()
                run = self.launch(env={"JAVA_HOME": self.fake_jre()}, args=args)
                self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
                self.assertEqual(run.stdout(), FOUND_MESSAGE)
                self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])
                # ... and a box still comes up on this display.
                self.write_ini("jar = missing.jar\n")
                run = self.launch(env={"JAVA_HOME": self.fake_jre()}, args=args)
                self.assertFailsWithBox(run, MSG_NO_INSTALLER)


class NoInstaller(FoundRoadTestCase):

    def test_jar_that_is_no_file(self):
        cases = [
            ("names nothing", "missing.jar", lambda: None),
            ("a directory", "installers", lambda: os.mkdir(os.path.join(self.cwd, "installers"))),
            ("a wildcard", "*.jar", lambda: self.installer(b"setup.jar")),
            ("a single-character wildcard", "setup?.jar", lambda: self.installer(b"setup1.jar")),
            ("an absolute path to nothing", "/nonexistent/dir/installer.jar", lambda: None),
        ]
        for name, jar, setup in cases:
            with self.case(name):
                setup()
                self.write_ini(f"jar = {jar}\n")
                run = self.launch(env={"JAVA_HOME": self.fake_jre()})
                self.assertFailsWithBox(run, MSG_NO_INSTALLER)
                self.assertEqual(self.calls("java"), [], "a process was started")
                self.assertEqual(run.stdout(), FOUND_MESSAGE)


class JavaThatCannotStart(FoundRoadTestCase):

    def test_java_home_without_a_runnable_java(self):
        def no_bin_java(home):
            os.makedirs(home)

        def not_executable(home):
            self.fake_jre(home)
            os.chmod(os.path.join(home, "bin", "java"), 0o644)

        def a_directory(home):
            os.makedirs(os.path.join(home, "bin", "java"))

        def bad_interpreter(home):
            self.fake_jre(home)
            path = os.path.join(home, "bin", "java")
            with open(path) as f:
                body = f.read()
            with open(path, "w") as f:
                f.write(body.replace("#!/bin/sh", "#!/nonexistent/sh", 1))

        for setup in (no_bin_java, not_executable, a_directory, bad_interpreter):
            with self.case(setup.__name__):
                self.installer()
                home = os.path.join(self.tmp, "jre")
                setup(home)
                run = self.launch(env={"JAVA_HOME": home})
                self.assertFailsWithBox(run, MSG_LAUNCH_FAILED)
                self.assertEqual(run.stdout(), FOUND_MESSAGE)
                self.assertEqual(self.calls("java"), [])

    def test_empty_java_home_counts_as_found(self):
        # The path becomes the bare "/bin/java": on this machine the real one.
        self.installer()
        run = self.launch(env={"JAVA_HOME": ""})
        if os.access("/bin/java", os.X_OK):
            self.assertEqual(run.wait_exit(timeout=60), 0, f"stderr: {run.stderr()!r}")
            self.assertTrue(run.stdout().endswith(FOUND_MESSAGE), run.stdout())
        else:
            self.assertFailsWithBox(run, MSG_LAUNCH_FAILED)
        self.assertNotIn(CHOICE_TITLE, run.managed_windows())


class Environment(FoundRoadTestCase):

    def test_installer_gets_the_launchers_environment_byte_for_byte(self):
        self.installer()
        record = os.path.join(self.tmp, "installer-environ")
        home = self.fake_jre(script=f'cat /proc/$$/environ > "{record}"')
        # GTK drops DESKTOP_STARTUP_ID from its own environment; the installer still gets it.
        run = self.launch(env={"JAVA_HOME": home, "ODD_BYTES": b"\xff\xfe value",
                               "DESKTOP_STARTUP_ID": "launcher-1_TIME0"})
        self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
        with open(record, "rb") as f:
            self.assertEqual(f.read(), run.environ)


class ByteExactValues(FoundRoadTestCase):

    def test_awkward_bytes_reach_java_unchanged(self):
        awkward = b' a "q" \'s\' $(id) ${x $; `id` & | > * \xc3\xbc \xff\xfe'
        cases = [
            # (name, jar file name, JRE home's last component)
            ("in the jar value", b"inst" + awkward + b".jar", b"jre"),
            ("in the JRE home", b"installer.jar", b"jre" + awkward),
            ("in both", b"i" + awkward + b".jar", b"Program Files" + awkward),
        ]
        for name, jar, home_name in cases:
            with self.case(name):
                self.installer(jar)
                home = os.path.join(os.fsencode(self.tmp), home_name)
                self.fake_jre(home)
                run = self.launch(env={"JAVA_HOME": home})
                self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
                calls = self.calls("java")
                self.assertEqual(len(calls), 1)
                self.assertEqual(calls[0].program, home + b"/bin/java")
                self.assertEqual(calls[0].argv, [b"-jar", jar])


class Registry(FoundRoadTestCase):
    """JRE homes named by a registry file (LAUNCHER_REGISTRY) and JAVA_HOME."""

    def test_registry_and_java_home(self):
        def reg(current_version, version_key, java_home, extra=None):
            keys = {JRE_KEY: {}}
            if current_version is not None:
                keys[JRE_KEY]["CurrentVersion"] = current_version
            if version_key is not None:
                keys.setdefault(version_key, {})["JavaHome"] = java_home
            keys.update(extra or {})
            return keys

        A = "{tmp}/Program Files/Java/jre a"
        B = "{tmp}/java home b"
        cases = [
            # (name, registry keys or None, JAVA_HOME or None, extra env, home that runs)
            ("the registry wins over JAVA_HOME",
             reg("1.8", JRE_KEY + r"\1.8", A), B, {}, A),
            ("registry alone", reg("1.8", JRE_KEY + r"\1.8", A), None, {}, A),
            ('CurrentVersion "1.1" is passed over',
             reg("1.1", JRE_KEY + r"\1.1", A), B, {}, B),
            ('CurrentVersion "1.10" is accepted',
             reg("1.10", JRE_KEY + r"\1.10", A), B, {}, A),
            ("an empty CurrentVersion: JavaHome in the JRE key itself",
             {JRE_KEY: {"CurrentVersion": "", "JavaHome": A}}, B, {}, A),
            ("expandable JavaHome",
             reg("1.8", JRE_KEY + r"\1.8", Expand("%JRE_BASE%/Java/jre a")), B,
             {"JRE_BASE": "{tmp}/Program Files"}, A),
            ("expandable CurrentVersion",
             reg(Expand("1.%JRE_MINOR%"), JRE_KEY + r"\1.8", A), B, {"JRE_MINOR": "8"}, A),
            ("names in other case",
             {JRE_KEY.upper(): {"currentversion": "1.8"},
              JRE_KEY.lower() + r"\1.8": {"JAVAHOME": A}}, B, {}, A),
            ("names in other case beyond ASCII",
             {JRE_KEY: {"CurrentVersion": "1.8-\u00e4"},
              JRE_KEY + "\\1.8-\u00c4": {"JavaHome": A}}, B, {}, A),
            ("a missing version key falls back to JAVA_HOME",
             reg("1.8", None, None, {JRE_KEY + r"\1.7": {"JavaHome": A}}), B, {}, B),
            ("a missing JavaHome falls back to JAVA_HOME",
             {JRE_KEY: {"CurrentVersion": "1.8"}, JRE_KEY + r"\1.8": {"RuntimeLib": A}}, B, {}, B),
            ("no JRE key falls back to JAVA_HOME",
             {r"HKEY_LOCAL_MACHINE\SOFTWARE\Other": {"JavaHome": A}}, B, {}, B),
            ("LAUNCHER_REGISTRY naming no file falls back to JAVA_HOME", None, B, {}, B),
            # Listed first in the environment; its name only begins with JAVA_HOME.
            ("JAVA_HOME_OLD does not stand in for JAVA_HOME", None, B, {"JAVA_HOME_OLD": A}, B),
        ]
        for name, keys, java_home, extra, expected in cases:
            with self.case(name):
                subst = lambda text: text.format(tmp=self.tmp)
                for home in (A, B):
                    self.fake_jre(subst(home))
                self.installer()
                if keys is None:
                    registry = os.path.join(self.tmp, "no-such.reg")
                else:
                    registry = self.write_registry({
                        k: {n: (Expand(subst(v.text)) if isinstance(v, Expand) else subst(v))
                            for n, v in values.items()}
                        for k, values in keys.items()})
                env = {"LAUNCHER_REGISTRY": registry, **{k: subst(v) for k, v in extra.items()}}
                if java_home is not None:
                    env["JAVA_HOME"] = subst(java_home)
                run = self.launch(env=env)
                self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
                self.assertEqual(run.stdout(), FOUND_MESSAGE)
                calls = self.calls("java")
                self.assertEqual([c.program for c in calls],
                                 [os.fsencode(subst(expected)) + b"/bin/java"])

    def test_file_as_windows_writes_it(self):
        # CR LF line ends and a comment, as in a file exported on Windows.
        self.installer()
        home = self.fake_jre(os.path.join(self.tmp, "Program Files", "Java", "jre1.8.0_401"))
        registry = self.write_registry({
            JRE_KEY: {"CurrentVersion": "1.8", "BrowserJavaVersion": "11.401.2"},
            JRE_KEY + r"\1.8": {"JavaHome": Expand(home), "MicroVersion": "0"}},
            line_end="\r\n", comment="; exported from the JRE's machine")
        run = self.launch(env={"LAUNCHER_REGISTRY": registry})
        self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
        self.assertEqual([c.program for c in self.calls("java")], [os.fsencode(home) + b"/bin/java"])

    def test_stale_registry_entry_is_a_failed_launch(self):
        self.installer()
        registry = self.write_registry({
            JRE_KEY: {"CurrentVersion": "1.8"},
            JRE_KEY + r"\1.8": {"JavaHome": os.path.join(self.tmp, "uninstalled jre")}})
        run = self.launch(env={"LAUNCHER_REGISTRY": registry, "JAVA_HOME": self.fake_jre()})
        self.assertFailsWithBox(run, MSG_LAUNCH_FAILED)
        self.assertEqual(self.calls("java"), [], "JAVA_HOME was used after the registry answered")


class RealInstaller(FoundRoadTestCase):

    def test_example_installer_with_the_machines_java(self):
        jar = self.example_file("installer.jar")
        home = harness.java_home()
        if home is None:
            self.skipTest("no java on this machine")
        shutil.copyfile(jar, os.path.join(self.cwd, "installer.jar"))
        with open(self.example_file("launcher.ini"), "rb") as f:
            self.write_ini(f.read())
        run = self.launch(env={"JAVA_HOME": home})
        self.assertEqual(run.wait_exit(timeout=60), 0, f"stderr: {run.stderr()!r}")
        with open(os.path.join(self.cwd, "installed.txt")) as f:
            self.assertEqual(f.read(), "The example installer ran.\n")
        out = run.stdout()
        self.assertEqual(out.count(FOUND_MESSAGE), 1, out)
        self.assertIn(b"Example installer: wrote ", out)
        self.assertEqual(run.managed_windows(), [])


class Translated(FoundRoadTestCase):
    """German catalogs, in a German locale."""

    GERMAN = {
        "Vorlane launcher": "Startprogramm für Vorlane",
        "There is no installer to launch.": "Es gibt kein Installationsprogramm, das gestartet werden könnte.",
        "The configuration file is broken.": "Die Konfigurationsdatei ist beschädigt.",
        "The configuration file could not be found.": "Die Konfigurationsdatei wurde nicht gefunden.",
        "SearchJRE found a VM. Launch the java installer.": "SearchJRE hat eine VM gefunden.",
    }
    # Other translations of the same texts.
    OTHER_GERMAN = {
        "Vorlane launcher": "Vorlane-Startprogramm",
        "There is no installer to launch.": "Kein Installationsprogramm zum Starten vorhanden.",
    }

    def setUp(self):
        super().setUp()
        if not harness.locale_available("de_DE.UTF-8"):
            self.skipTest("the de_DE.UTF-8 locale is not there: run tests/e2e/setup-locale.sh")

    def test_fatal_error_after_start_up_is_translated(self):
        cases = [
            # (name, {folder in the case's folder: translations of a catalog there},
            #  LC_PATH's folder or None, the box's caption and text)
            ("a catalog in the working directory", {"work": self.GERMAN}, None,
             ("Startprogramm für Vorlane",
              "Es gibt kein Installationsprogramm, das gestartet werden könnte.")),
            ("the catalog in LC_PATH comes before the one in the working directory",
             {"locale": self.OTHER_GERMAN, "work": self.GERMAN}, "locale",
             ("Vorlane-Startprogramm", "Kein Installationsprogramm zum Starten vorhanden.")),
        ]
        for name, catalogs, lc_path, (caption, text) in cases:
            with self.case(name):
                for folder, translations in catalogs.items():
                    self.write_catalog(translations, base=os.path.join(self.tmp, folder))
                self.write_ini("jar = missing.jar\n")
                env = {"JAVA_HOME": self.fake_jre(), "LANG": "de_DE.UTF-8"}
                if lc_path:
                    env["LC_PATH"] = os.path.join(self.tmp, lc_path)
                run = self.launch(env=env)
                self.assertOnlyWindowIsBox(run, caption, text)
                self.assertEqual(run.stdout(), FOUND_MESSAGE)

    def test_configuration_errors_stay_english(self):
        self.write_catalog(self.GERMAN)
        self.write_ini("; no jar here\n")
        run = self.launch(env={"JAVA_HOME": self.fake_jre(), "LANG": "de_DE.UTF-8"})
        self.assertOnlyWindowIsBox(run, APP_NAME, MSG_CONFIG_BROKEN)


class TranslationOff(FoundRoadTestCase):
    """A language that can't be set up leaves every text English, whatever catalogs lie
    in the places where the launcher looks for them."""

    FRENCH = {
        "Vorlane launcher": "Lanceur Vorlane",
        "There is no installer to launch.": "Il n'y a pas d'installateur.",
    }

    def test_language_that_cannot_be_set_up(self):
        cases = [
            # (name, LANG, folder of the catalog besides the working directory itself)
            ("a language unknown to the toolkit", "xx_YY.UTF-8", "xx"),
            ("a locale the system refuses", "fr_FR.UTF-8", "fr"),
        ]
        for name, lang, folder in cases:
            with self.case(name):
                if harness.locale_available(lang):
                    self.skipTest(f"{lang} is generated on this machine")
                self.write_catalog(self.FRENCH, lang_dir=folder)
                shutil.copy(os.path.join(self.cwd, folder, "LC_MESSAGES", "launcher.mo"),
                            self.cwd)
                self.write_ini("jar = missing.jar\n")
                run = self.launch(env={"JAVA_HOME": self.fake_jre(), "LANG": lang})
                self.assertFailsWithBox(run, MSG_NO_INSTALLER)


if __name__ == "__main__":
    harness.main()
