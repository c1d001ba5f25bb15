"""The road without a JRE: the choice dialog is offered until a way out has been carried out
(a located java runs the installer, the JRE installation program or the download page is
started) or the dialog is closed; failed starts are fatal; messages that the toolkit held
since the start appear over the dialog."""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (APP_NAME, CHOICE_TITLE, FOUND_MESSAGE, ITEM_INSTALL, ITEM_LOCATE,  # noqa: E402
                     JRE_KEY, LOG_ERROR_CAPTION, MSG_LAUNCH_FAILED, MSG_NO_BROWSER, MSG_NO_INSTALLER,
                     MSG_NO_JRE_INSTALL, SELECTOR_TITLE, LauncherTestCase, eventually)

ADDRESS = "https://example.org/java/download"


def visible_titles(run):
    return [w.title for w in run.list_windows()]


class ChoiceLoopTestCase(LauncherTestCase):

    def choose(self, run, item):
        """Clicks a radio item of the dialog and waits until it is the selected one."""
        run.click(run.wait_for_window(CHOICE_TITLE).control("radio button", item))
        eventually(lambda: self.assertEqual(run.wait_for_window(CHOICE_TITLE).selected_items, [item],
                                            f"clicking {item!r} did not select it"), timeout=5)


class LocateJava(ChoiceLoopTestCase):

    def test_cancelled_selector_brings_the_dialog_back_until_a_java_is_picked(self):
        self.write_ini(f"jar = installer.jar\ndownload = {ADDRESS}\n")
        with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)
        # A java elsewhere, in a folder with a blank in its name; it runs until the test lets
        # it end.
        java = os.path.join(self.fake_jre(os.path.join(self.tmp, "my jre"), hold=True), "bin", "java")
        self.fake_on_path("xdg-open")
        run = self.launch(path_fakes=True)
        first_place = run.wait_for_window(CHOICE_TITLE).inside
        self.choose(run, ITEM_LOCATE)

        cancels = [
            ("Escape", lambda: run.key("Escape", window=SELECTOR_TITLE)),
            ("the Cancel button", lambda: run.press_button("Cancel", window=SELECTOR_TITLE)),
        ]
        for name, cancel in cancels:
            run.press_button("Ok", window=CHOICE_TITLE)
            run.wait_for_window(SELECTOR_TITLE)
            cancel()

            def back_as_it_was():
                w = run.wait_for_window(CHOICE_TITLE)
                self.assertEqual(w.selected_items, [ITEM_LOCATE], f"selection after cancelling with {name}")
                self.assertEqual(w.inside, first_place, f"place after cancelling with {name}")
                self.assertNotIn(SELECTOR_TITLE, visible_titles(run))

            eventually(back_as_it_was)

        run.press_button("Ok", window=CHOICE_TITLE)
        run.wait_for_window(SELECTOR_TITLE)
        run.key("ctrl+l", window=SELECTOR_TITLE)
        run.type_text(java)
        run.key("Return")
        call = self.wait_for_call("java")
        # The installer runs while the dialog stays hidden.
        eventually(lambda: self.assertNotIn(CHOICE_TITLE, visible_titles(run)))
        self.assertTrue(run.running(), "the launcher did not wait for the installer")
        self.release("java")
        self.assertEqual(run.wait_exit(), 0)

        self.assertEqual(call.program, os.fsencode(java))
        self.assertEqual(call.argv, [b"-jar", b"installer.jar"])
        # Started in the launcher's own working directory: the relative archive name holds.
        self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
        self.assertEqual(len(self.calls("java")), 1)
        self.assertEqual(self.calls("xdg-open"), [])
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE, SELECTOR_TITLE] * 3)
        self.assertEqual(run.stdout(), b"")

    def test_a_picked_java_is_started_by_the_bytes_of_its_name(self):
        cases = [
            # (name, environment, the java's path in the case's folder, as bytes on disk,
            #  the text pasted into the selector's location field, or None to pick the file
            #  in the list of its folder)
            ("a folder named beyond ASCII", {}, "jr\u00e9/bin/java".encode(), "jr\u00e9/bin/java"),
            # No text names such a file: the selector lists it with its bad bytes replaced.
            ("a file name that is not UTF-8", {}, b"bin/z\xff\xfe-java", None),
            # GLib told that file names are Latin-1: the selector takes the text as such bytes.
            ("a folder named in the file name encoding given to GLib",
             {"G_FILENAME_ENCODING": "ISO-8859-1"}, b"jr\xe9/bin/java", "jr\u00e9/bin/java"),
        ]
        for name, env, path, pasted in cases:
            with self.case(name):
                self.write_ini("jar = installer.jar\n")
                with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
                    f.write(b"PK\x05\x06" + b"\0" * 18)
                java = os.path.join(os.fsencode(self.tmp), path)
                self.fake_program(os.fsdecode(java), name="java")
                run = self.launch(env=env)
                run.wait_for_window(CHOICE_TITLE)
                # Without a download page, Enter takes the locate item.
                run.key("Return", window=CHOICE_TITLE)
                run.wait_for_window(SELECTOR_TITLE)
                run.key("ctrl+l", window=SELECTOR_TITLE)
                if pasted:
                    run.paste_text(os.path.join(self.tmp, pasted))
                else:
                    self.pick_in_list(run, java)
                run.key("Return")
                self.assertEqual(run.wait_exit(), 0)
                call = self.wait_for_call("java")
                self.assertEqual(call.program, java)
                self.assertEqual(call.argv, [b"-jar", b"installer.jar"])
                self.assertEqual(run.managed_windows(), [CHOICE_TITLE, SELECTOR_TITLE])

    def pick_in_list(self, run, path):
        """Opens the file's folder from the selector's location field and clicks the file in
        the list; the folder's name is ASCII.  A second file beside it keeps the field from
        completing the folder's only name by itself.

        The field opens a typed folder on Return only once it has read that folder: a Return
        handled before then is lost, and the list stays where it was.  On a busy machine the
        launcher may handle the typed text and the Return in one go, so the Return waits until
        the field offers the folder's names for completion, which it does once it has read
        them."""
        folder, name = os.path.split(path)
        open(os.path.join(folder, b"keytool"), "wb").close()
        typed = os.fsdecode(folder) + "/"
        run.type_text(typed)
        shown = name.decode("utf-8", "replace")

        def folder_read():
            fields = [c.text for w in run.list_windows() for c in w.of_role("text") if "FOCUSED" in c.states]
            self.assertEqual(fields, [typed], "the location field does not hold the typed folder")
            offered = run.completions()
            self.assertEqual(len([n for n in offered if n.startswith(shown)]), 1,
                             f"the location field does not offer {shown!r} once: {offered}")

        eventually(folder_read)
        run.key("Return")

        def the_file():
            cells = [c for c in run.wait_for_window(SELECTOR_TITLE).of_role("table cell")
                     if c.name.startswith(shown)]
            self.assertEqual(len(cells), 1, f"{shown!r} is not listed once")
            return cells[0]

        run.click(eventually(the_file))
        eventually(lambda: self.assertIn("FOCUSED", the_file().states, f"{shown!r} was not picked"))


class StartedWithoutWaiting(ChoiceLoopTestCase):

    def test_install_starts_the_program_with_its_arguments_and_leaves_it_running(self):
        # Unix shell-like words: double and single quotes, a backslash before a blank
        # (written doubled in launcher.ini).
        self.write_ini("jar = installer.jar\n"
                       """jre = jre-setup --mode "silent install" 'two  words' "it's" 'say "hi"' """
                       "a\\\\ b\n")
        # The program runs until the test lets it end: the launcher must end before.
        self.fake_on_path("jre-setup", hold=True)
        run = self.launch(path_fakes=True)
        self.choose(run, ITEM_INSTALL)
        run.press_button("Ok", window=CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)

        call = self.wait_for_call("jre-setup")
        self.assertEqual(call.argv,
                         [b"--mode", b"silent install", b"two  words", b"it's", b'say "hi"', b"a b"])
        self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
        pid = int(os.path.basename(call.path).rsplit("-", 1)[1])
        with open(f"/proc/{pid}/stat", "rb") as f:
            state = f.read().rsplit(b")", 1)[1].split()[0]
        self.assertNotEqual(state, b"Z", "the JRE installation program ended with the launcher")
        self.release("jre-setup")
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE])

    def test_download_hands_the_address_over_whole(self):
        cases = [
            # (name, download line of launcher.ini, the address xdg-open receives)
            ("blanks inside", "download = https://example.org/get java/now please\n",
             b"https://example.org/get java/now please"),
            ("quotes and shell signs", """download = https://example.org/a?q='x y'&r="z"|w;v>u\n""",
             b"""https://example.org/a?q='x y'&r="z"|w;v>u"""),
            # Blanks alone count as a download page.
            ("only blanks", 'download = "   "\n', b"   "),
        ]
        for name, line, address in cases:
            with self.case(name):
                self.write_ini("jar = installer.jar\n" + line)
                self.fake_on_path("xdg-open")
                run = self.launch(path_fakes=True)
                run.wait_for_window(CHOICE_TITLE)
                run.key("Return", window=CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)
                call = self.wait_for_call("xdg-open")
                self.assertEqual(call.argv, [address])
                self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
                self.assertEqual(run.managed_windows(), [CHOICE_TITLE])


class FailedStart(ChoiceLoopTestCase):

    def test_a_program_that_cannot_start_is_fatal(self):
        def not_executable():
            os.chmod(self.fake_on_path("jre-setup"), 0o644)

        def installer():
            open(os.path.join(self.cwd, "installer.jar"), "wb").close()

        cases = [
            # (name, launcher.ini lines, setup, environment, item or None for Enter,
            #  file typed into the file selector or None, message)
            ("JRE installation program missing", "jre = /nonexistent/jre-setup --silent\n",
             None, {}, ITEM_INSTALL, None, MSG_NO_JRE_INSTALL),
            ("JRE installation program not executable", "jre = jre-setup\n",
             not_executable, {}, ITEM_INSTALL, None, MSG_NO_JRE_INSTALL),
            # The launcher itself is started by its full path.
            ("no xdg-open on PATH", f"download = {ADDRESS}\n",
             None, {"PATH": "fake-bin"}, None, None, MSG_NO_BROWSER),
            # The file selector takes a name that does not exist, in a folder that does.
            ("a located java that does not exist", "", installer, {}, ITEM_LOCATE,
             "{tmp}/no-such-java", MSG_LAUNCH_FAILED),
            # The archive is looked for before the located java would be started.
            ("a located java without the installer archive", "", self.fake_jre, {}, ITEM_LOCATE,
             "{tmp}/jre/bin/java", MSG_NO_INSTALLER),
        ]
        for name, config, setup, env, item, typed, message in cases:
            with self.case(name):
                self.write_ini("jar = installer.jar\n" + config)
                if setup:
                    setup()
                env = {k: (self.fake_bin if v == "fake-bin" else v) for k, v in env.items()}
                run = self.launch(env=env, path_fakes=True)
                run.wait_for_window(CHOICE_TITLE)
                if item:
                    self.choose(run, item)
                    run.press_button("Ok", window=CHOICE_TITLE)
                else:
                    run.key("Return", window=CHOICE_TITLE)
                if typed:
                    run.wait_for_window(SELECTOR_TITLE)
                    run.key("ctrl+l", window=SELECTOR_TITLE)
                    run.type_text(typed.format(tmp=self.tmp))
                    run.key("Return")
                self.assertMessageBox(run, APP_NAME, message)
                eventually(lambda: self.assertNotIn(CHOICE_TITLE, visible_titles(run)))
                run.press_button("OK")
                self.assertEqual(run.wait_exit(), 1)
                self.assertEqual(run.managed_windows(),
                                 [CHOICE_TITLE] + [SELECTOR_TITLE] * bool(typed) + [APP_NAME])
                self.assertNothingStarted()


class HeldMessages(ChoiceLoopTestCase):

    VERSION_KEY = r"HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.8"

    def test_shown_right_after_the_dialog_comes_up(self):
        error = r" \(error \d+: .+\)$"
        cases = [
            # (name, launcher.ini, registry or None, patterns of the messages in order)
            ("registry names a version without its key", "jar = installer.jar\n",
             {JRE_KEY: {"CurrentVersion": "1.8"}},
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}\\JavaHome'") + error]),
            ("key line without an equals sign", "jar = installer.jar\n\nbroken line\n", None,
             [re.escape("launcher.ini(3): key line without '=' after the name 'broken' ignored")]),
            # Names are shown as text, whatever the registry file's encoding.
            ("a version named in UTF-8", "jar = installer.jar\n",
             {JRE_KEY: {"CurrentVersion": "1.8-\u00fc"}},
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}-\u00fc'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}-\u00fc\\JavaHome'") + error]),
            ("a version named in UTF-16", "jar = installer.jar\n",
             ({JRE_KEY: {"CurrentVersion": "1.8-\u00fc"}}, "utf-16"),
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}-\u00fc'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}-\u00fc\\JavaHome'") + error]),
            ("nothing to report", "jar = installer.jar\n", None, []),
        ]
        for name, ini, registry, patterns in cases:
            with self.case(name):
                self.write_ini(ini)
                env = {}
                if registry:
                    keys, encoding = registry if isinstance(registry, tuple) else (registry, "utf-8")
                    env["LAUNCHER_REGISTRY"] = self.write_registry(keys, encoding=encoding)
                run = self.launch(env=env)
                run.wait_for_window(CHOICE_TITLE)
                if patterns:
                    # Without any input, over the dialog.
                    messages = self.held_messages(run)
                    self.assertEqual(len(messages), len(patterns), messages)
                    for pattern, message in zip(patterns, messages):
                        self.assertRegex(message, pattern)
                    self.assertEqual(run.managed_windows()[:2], [CHOICE_TITLE, LOG_ERROR_CAPTION])
                    eventually(lambda: self.assertIn(CHOICE_TITLE, visible_titles(run)))
                    run.press_button("OK", window=LOG_ERROR_CAPTION)
                # The dialog goes on as usual.
                run.close_window(CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)
                if not patterns:
                    # Messages held to the end would have come up before the launcher could end.
                    self.assertEqual(run.managed_windows(), [CHOICE_TITLE])

    def test_never_shown_on_the_found_road(self):
        self.write_ini("jar = installer.jar\nbroken line\n")
        with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)
        registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"}})
        run = self.launch(env={"LAUNCHER_REGISTRY": registry, "JAVA_HOME": self.fake_jre()})
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])
        self.assertEqual(run.managed_windows(), [])


if __name__ == "__main__":
    harness.main()
