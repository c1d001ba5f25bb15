"""Message catalogs that are damaged, are no regular files, or translate a format with other
placeholders: the launcher neither crashes nor hangs. A damaged catalog is reported once and
not used; a FIFO or a folder is no catalog, and the search goes on; an entry whose
translation takes other printf arguments than its original is left out, in the launcher's
catalog and in the toolkit's own."""

import os
import re
import struct
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (CHOICE_TITLE, FOUND_MESSAGE, ITEM_LOCATE, JRE_KEY,  # noqa: E402
                     LOG_ERROR_CAPTION, LOG_WARNING_CAPTION, LauncherTestCase, eventually)

GERMAN = "de_DE.UTF-8"
LOCATE_GERMAN = "eine schon installierte Java-Laufzeitumgebung selbst auswählen"
TRANSLATIONS = {
    ITEM_LOCATE: LOCATE_GERMAN,
    "The installer launch failed.": "Der Start des Installationsprogramms ist gescheitert.",
    "Can't read value of '%s'": "Wert von '%s' nicht lesbar",
}


class CatalogTestCase(LauncherTestCase):

    def setUp(self):
        super().setUp()
        if not harness.locale_available(GERMAN):
            self.skipTest("no de_DE.UTF-8 locale: run tests/e2e/setup-locale.sh as root")

    def catalog(self, translations=TRANSLATIONS, domain="launcher"):
        """The bytes of a catalog compiled by msgfmt (little-endian, as on this machine)."""
        path = self.write_catalog(translations, base=os.path.join(self.tmp, "compiled"), domain=domain)
        with open(path, "rb") as f:
            return f.read()

    def place(self, relative, content=None):
        """Puts content (bytes) at a path in the working directory, or a FIFO for None."""
        path = os.path.join(self.cwd, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if content is None:
            os.mkfifo(path)
        else:
            with open(path, "wb") as f:
                f.write(content)
        return path

    # The version key exists without JavaHome: the toolkit logs one system error, which it
    # formats with its own text " (error %ld: %s)".
    VERSION_KEY = JRE_KEY + "\\1.8"
    JAVA_HOME_VALUE = "HKLM\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8\\JavaHome"

    def show_system_error(self):
        self.write_ini("jar = installer.jar\n")
        registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"}, self.VERSION_KEY: {}})
        return self.launch(env={"LAUNCHER_REGISTRY": registry, "LANG": GERMAN})

    def run_found_road(self, lang, env=None, program=None):
        """The launcher with a JRE: it runs java and ends with status 0."""
        self.write_ini("jar = installer.jar\n")
        self.place("installer.jar", b"PK\x05\x06" + b"\0" * 18)
        run = self.launch(env={"JAVA_HOME": self.fake_jre(), "LANG": lang, **(env or {})},
                          program=program)
        self.assertEqual(run.wait_exit(), 0, run.stderr())
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])
        return run

    def damaged_catalogs(self):
        """(name, damaged bytes) of a catalog whose translations would apply."""
        valid = self.catalog()
        # The header entry comes first: its translation is read before every other string.
        translations, = struct.unpack_from("<I", valid, 16)
        offset_past_end = bytearray(valid)
        struct.pack_into("<I", offset_past_end, translations + 4, 0x7fffffff)
        return [
            ("cut at two fifths", valid[:len(valid) * 2 // 5]),
            ("cut at three fifths", valid[:len(valid) * 3 // 5]),
            ("the header at offset 0x7fffffff", bytes(offset_past_end)),
        ]


class DamagedCatalogs(CatalogTestCase):
    """A catalog that is not valid is not used, and the run goes on."""

    PLACES = [
        # (where the catalog is, the language)
        ("launcher.mo", "C.UTF-8"),
        ("launcher.mo", GERMAN),
        ("de/LC_MESSAGES/launcher.mo", GERMAN),
    ]

    def test_the_found_road_goes_on(self):
        for damage, content in self.damaged_catalogs():
            for relative, lang in self.PLACES:
                with self.case(f"{damage}, {relative}, {lang}"):
                    self.place(relative, content)
                    run = self.run_found_road(lang)
                    self.assertEqual(run.managed_windows(), [])

    def test_the_dialog_comes_in_english_and_the_catalog_is_reported_once(self):
        for damage, content in self.damaged_catalogs():
            for relative, lang in self.PLACES[1:]:
                with self.case(f"{damage}, {relative}, {lang}"):
                    self.place(relative, content)
                    self.write_ini("jar = installer.jar\n")
                    run = self.launch(env={"LANG": lang})
                    eventually(lambda: self.assertIn(
                        ITEM_LOCATE, [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
                    messages = self.held_messages(run, caption=LOG_WARNING_CAPTION)
                    self.assertEqual(messages, [f"'./{relative}' is not a valid message catalog."])
                    # Read while the windows are up: a gone window's title can't be read.
                    self.assertEqual(run.managed_windows(), [CHOICE_TITLE, LOG_WARNING_CAPTION])
                    run.press_button("OK", window=LOG_WARNING_CAPTION)
                    run.close_window(CHOICE_TITLE)
                    self.assertEqual(run.wait_exit(), 0)


class CatalogsThatAreNoFiles(CatalogTestCase):
    """Only a regular file is a catalog: a FIFO is not opened to wait for a writer."""

    def test_a_fifo_is_no_catalog(self):
        for relative in ("launcher.mo", "de/LC_MESSAGES/launcher.mo", "de/LC_MESSAGES/wxstd.mo"):
            with self.case(relative):
                self.place(relative)
                self.run_found_road(GERMAN)

    def test_the_search_goes_on_past_a_fifo_and_a_folder(self):
        self.place("de_DE/LC_MESSAGES/launcher.mo")
        os.makedirs(os.path.join(self.cwd, "de_DE", "launcher.mo"))
        self.place("de/launcher.mo", self.catalog())
        self.write_ini("jar = installer.jar\n")
        run = self.launch(env={"LANG": GERMAN})
        eventually(lambda: self.assertIn(
            LOCATE_GERMAN, [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE])
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)


class BrokenCatalogs(CatalogTestCase):
    """A catalog that is broken must neither stop the launcher nor be reported twice. An entry
    whose translation takes other printf arguments is left out; the rest of its catalog is
    used."""

    MESSAGE = re.escape(f"Can't read value of '{CatalogTestCase.JAVA_HOME_VALUE}'") + r" \(error \d+: .+\)"

    def test_the_toolkits_catalog_with_another_placeholder(self):
        self.write_catalog({" (error %ld: %s)": " (Fehler %s: %s)", "%s Error": "%s: Fehler"},
                           domain="wxstd")
        run = self.show_system_error()
        caption = harness.APP_NAME + ": Fehler"
        messages = self.held_messages(run, caption=caption)
        self.assertEqual(len(messages), 1, messages)
        self.assertRegex(messages[0], "^" + self.MESSAGE + "$")
        run.press_button("OK", window=caption)
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)

    def test_a_translation_that_changes_the_placeholder_is_left_out(self):
        # The launcher never formats with a translation, but the toolkit looks its own texts
        # up in every catalog: such an entry is left out of the launcher's catalog too.
        self.write_catalog({"Can't read value of '%s'": "Wert '%d' nicht lesbar",
                            ITEM_LOCATE: LOCATE_GERMAN})
        run = self.show_system_error()
        messages = self.held_messages(run)
        self.assertEqual(len(messages), 1, messages)
        self.assertRegex(messages[0], "^" + self.MESSAGE + "$")
        run.press_button("OK", window=LOG_ERROR_CAPTION)
        eventually(lambda: self.assertIn(
            LOCATE_GERMAN, [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)

    def test_an_invalid_catalog_is_reported_once_and_not_used(self):
        self.place("de/LC_MESSAGES/launcher.mo", b"not a catalog" * 10)
        self.write_ini("jar = installer.jar\n")
        run = self.launch(env={"LANG": GERMAN})
        eventually(lambda: self.assertIn(ITEM_LOCATE,
                                         [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
        messages = self.held_messages(run, caption=LOG_WARNING_CAPTION, save="Speichern")
        self.assertEqual(messages, ["'./de/LC_MESSAGES/launcher.mo' is not a valid message catalog."])
        run.press_button("OK", window=LOG_WARNING_CAPTION)
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)


def mo_file(entries):
    """The bytes of a catalog of (original, translation) byte strings, in this machine's byte
    order, laid out as msgfmt lays it out (without hash table)."""
    count = len(entries)
    strings_at = 28 + 16 * count
    tables, strings = [b"", b""], b""
    for table, index in ((0, 0), (1, 1)):
        for entry in entries:
            tables[table] += struct.pack("<II", len(entry[index]), strings_at + len(strings))
            strings += entry[index] + b"\0"
    return (struct.pack("<7I", 0x950412de, 0, count, 28, 28 + 8 * count, 0, 0) +
            tables[0] + tables[1] + strings)


class CatalogsOfAnySize(CatalogTestCase):
    """However large a catalog file, or however many forms an entry has, the installer runs on
    the found road and the choice dialog comes on the other: a file larger than a catalog
    that the toolkit may hold is not read, one that can't be held in memory is not valid,
    and of an entry's forms only as many are used as the header's plural rule has."""

    MiB = 1024 * 1024
    CATALOG = "de/LC_MESSAGES/launcher.mo"

    # Each row places its catalog and gives the environment and the program to start (the
    # launcher itself for None).

    def larger_than_any_catalog(self):
        # A valid catalog followed by zeros, 5 GiB in all, beyond what 32-bit offsets reach.
        path = self.place(self.CATALOG, self.catalog())
        os.truncate(path, 5 * 1024 * self.MiB)
        return {}, self.launcher_script("limited", 'ulimit -v 3000000\nexec "$launcher" "$@"')

    def too_large_for_memory(self):
        # 60 MB of a valid catalog and zeros, while allocations of 32 MiB and more fail.
        library = os.environ.get("FAILING_MALLOC")
        if not library:
            self.skipTest("FAILING_MALLOC does not name the failing allocation library (ctest sets it)")
        path = self.place(self.CATALOG, self.catalog())
        os.truncate(path, 60 * self.MiB)
        return {"LD_PRELOAD": library, "FAILING_MALLOC_FROM": str(32 * self.MiB)}, None

    def many_plural_forms(self):
        # 20 million forms of one entry, 60 MB, under nplurals=2; the rest is a usual catalog.
        header = b"Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=n!=1;\n"
        forms = b"%d Datei\0" + b"%d\0" * 20_000_000 + b"%d"
        self.place(self.CATALOG, mo_file([
            (b"", header), (b"%d file\0%d files", forms),
            (ITEM_LOCATE.encode(), LOCATE_GERMAN.encode())]))
        return {}, self.launcher_script("limited", 'ulimit -v 1000000\nexec "$launcher" "$@"')

    def test_the_found_road_goes_on(self):
        for make in (self.larger_than_any_catalog, self.too_large_for_memory, self.many_plural_forms):
            with self.case(make.__name__):
                env, program = make()
                run = self.run_found_road(GERMAN, env=env, program=program)
                self.assertEqual(run.managed_windows(), [])

    def test_the_choice_dialog_comes(self):
        # A catalog that is not valid is reported once and the dialog is English; one with
        # many forms is used.
        for make, used in ((self.larger_than_any_catalog, False), (self.too_large_for_memory, False),
                           (self.many_plural_forms, True)):
            with self.case(make.__name__):
                env, program = make()
                self.write_ini("jar = installer.jar\n")
                run = self.launch(env={"LANG": GERMAN, **env}, program=program)
                item = LOCATE_GERMAN if used else ITEM_LOCATE
                eventually(lambda: self.assertIn(
                    item, [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
                if not used:
                    messages = self.held_messages(run, caption=LOG_WARNING_CAPTION)
                    self.assertEqual(messages, [f"'./{self.CATALOG}' is not a valid message catalog."])
                    run.press_button("OK", window=LOG_WARNING_CAPTION)
                self.assertEqual(run.managed_windows(),
                                 [CHOICE_TITLE] if used else [CHOICE_TITLE, LOG_WARNING_CAPTION])
                run.close_window(CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)


class FilledMessages(CatalogTestCase):
    """A translated message shows its argument in whatever placeholder form the translation
    writes it, as printf would fill it."""

    def test_the_argument_shows(self):
        rows = [
            # (translation, big-endian catalog, message before the toolkit's error text)
            ("Wert von \u00bb%1$s\u00ab nicht lesbar", False,
             f"Wert von \u00bb{self.JAVA_HOME_VALUE}\u00ab nicht lesbar"),
            ("Wert von \u201e%-s\u201c zu 100 %% nicht lesbar", True,
             f"Wert von \u201e{self.JAVA_HOME_VALUE}\u201c zu 100 % nicht lesbar"),
        ]
        for translation, big_endian, shown in rows:
            with self.case(translation):
                self.write_catalog({"Can't read value of '%s'": translation}, big_endian=big_endian)
                run = self.show_system_error()
                messages = self.held_messages(run)
                self.assertEqual(len(messages), 1, messages)
                self.assertRegex(messages[0], "^" + re.escape(shown) + r" \(error \d+: .+\)$")
                run.press_button("OK", window=LOG_ERROR_CAPTION)
                run.close_window(CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
