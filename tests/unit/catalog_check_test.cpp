#include "launcher/catalog_check.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include "tests/data_catalog_loader.h"

namespace
{

struct Entry
{
    std::string original;
    std::string translation;
};

const Entry kHeader = { "", "Content-Type: text/plain; charset=UTF-8\n"
                            "Plural-Forms: nplurals=2; plural=n%10==1 ? 0 : 1;\n" };

// Where msgfmt puts the parts of a catalog: the 28-byte header, the table of originals, the
// table of translations, then the strings, each with its NUL.
const std::size_t kOriginalTable = 28;

std::size_t TranslationTable(std::size_t count)
{
    return kOriginalTable + 8 * count;
}

void PutWord(std::string& file, std::size_t offset, std::uint32_t value, bool bigEndian)
{
    for ( int n = 0; n < 4; ++n )
        file[offset + n] = static_cast<char>(value >> (bigEndian ? 8 * (3 - n) : 8 * n));
}

// A catalog file of the entries, as msgfmt writes one (without hash table).
std::string MakeCatalog(const std::vector<Entry>& entries, bool bigEndian = false)
{
    const std::size_t count = entries.size();
    std::string file(TranslationTable(count) + 8 * count, '\0');
    PutWord(file, 0, 0x950412de, bigEndian);
    PutWord(file, 8, static_cast<std::uint32_t>(count), bigEndian);
    PutWord(file, 12, kOriginalTable, bigEndian);
    PutWord(file, 16, static_cast<std::uint32_t>(TranslationTable(count)), bigEndian);
    for ( int table = 0; table < 2; ++table )
    {
        for ( std::size_t n = 0; n < count; ++n )
        {
            const std::string& text = table == 0 ? entries[n].original : entries[n].translation;
            const std::size_t slot = (table == 0 ? kOriginalTable : TranslationTable(count)) + 8 * n;
            PutWord(file, slot, static_cast<std::uint32_t>(text.size()), bigEndian);
            PutWord(file, slot + 4, static_cast<std::uint32_t>(file.size()), bigEndian);
            file += text;
            file += '\0';
        }
    }
    return file;
}

const std::vector<Entry> kEntries = {
    kHeader,
    { "Ombrel Installer Helper", "Ombrel-Installationshelfer" },
    { std::string("%d file\0%d files", 16), std::string("%d Datei\0%d Dateien", 19) },
    { "Vorlane launcher", "Vorlane-Starter" },
};

// The texts joined by NULs, as a plural entry holds them.
std::string Joined(std::initializer_list<std::string> texts)
{
    std::string joined;
    for ( const std::string& text : texts )
        joined += text + '\0';
    joined.pop_back();
    return joined;
}

// The toolkit's translations, from the checked data as the catalog "launcher", read as the
// launcher reads them: a catalog without character set as UTF-8, which is the toolkit's
// default conversion on GTK.
class ToolkitCatalog
{
public:
    explicit ToolkitCatalog(const std::string& usable) : m_conversion(wxConvCurrent)
    {
        wxConvCurrent = &wxConvUTF8;
        m_translations.SetLanguage("de");
        m_translations.SetLoader(new DataCatalogLoader(usable));
        m_loaded = usable.empty() || m_translations.AddCatalog("launcher");
    }

    ~ToolkitCatalog() { wxConvCurrent = m_conversion; }

    // Whether the data was a catalog for the toolkit, or no data at all.
    explicit operator bool() const { return m_loaded; }

    // The translation of the text (for the count n, when given, in the context, when not
    // empty), or "(none)".
    std::string Translated(const std::string& text, unsigned n = UINT_MAX,
                           const std::string& context = std::string()) const
    {
        const wxString* translation = m_translations.GetTranslatedString(
            wxString::FromUTF8(text), n, "launcher", wxString::FromUTF8(context));
        return translation ? translation->utf8_string() : "(none)";
    }

private:
    ToolkitCatalog(const ToolkitCatalog&);
    ToolkitCatalog& operator=(const ToolkitCatalog&);

    wxMBConv* m_conversion;
    wxTranslations m_translations;
    bool m_loaded;
};

// The header of a catalog in that character set, with that Plural-Forms formula (none for
// an empty one).
std::string HeaderText(const std::string& charset, const std::string& pluralForms = "")
{
    std::string text = "Content-Type: text/plain; charset=" + charset + "\n";
    if ( !pluralForms.empty() )
        text += "Plural-Forms: " + pluralForms + "\n";
    return text;
}

} // anonymous namespace

TEST(CatalogCheckTest, AValidCatalogIsUsedInEitherByteOrder)
{
    for ( const bool bigEndian : { false, true } )
    {
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog(kEntries, bigEndian), usable)) << bigEndian;
        const ToolkitCatalog catalog(usable);
        ASSERT_TRUE(catalog) << bigEndian;
        EXPECT_EQ(catalog.Translated("Ombrel Installer Helper"), "Ombrel-Installationshelfer");
        EXPECT_EQ(catalog.Translated("Vorlane launcher"), "Vorlane-Starter");
        // The header's plural formula is the toolkit's: 21 is singular, 2 plural.
        EXPECT_EQ(catalog.Translated("%d file", 21), "%d Datei");
        EXPECT_EQ(catalog.Translated("%d file", 2), "%d Dateien");

        // What was handed on is a catalog that passes the check unchanged.
        std::string again;
        EXPECT_TRUE(CheckCatalog(usable, again));
        EXPECT_EQ(again, usable);
    }
}

TEST(CatalogCheckTest, EveryCutShortCatalogIsInvalid)
{
    for ( const bool bigEndian : { false, true } )
    {
        const std::string file = MakeCatalog(kEntries, bigEndian);
        for ( std::size_t length = 0; length < file.size(); ++length )
        {
            std::string usable = "left over";
            EXPECT_FALSE(CheckCatalog(file.substr(0, length), usable))
                << length << " of " << file.size() << " bytes, big endian " << bigEndian;
            EXPECT_EQ(usable, "");
        }
    }
}

TEST(CatalogCheckTest, DamagedStructureIsInvalid)
{
    const std::size_t count = kEntries.size();
    const std::string valid = MakeCatalog(kEntries);
    const std::uint32_t size = static_cast<std::uint32_t>(valid.size());
    const std::size_t header = TranslationTable(count);            // the header's translation
    const std::size_t last = TranslationTable(count) + 8 * (count - 1);
    struct Case
    {
        const char* title;
        std::size_t offset;     // of the 32-bit word changed
        std::uint32_t value;
    };
    const Case cases[] =
    {
        { "wrong magic number", 0, 0x950412df },
        { "more strings than the tables hold", 8, static_cast<std::uint32_t>(count + 1) },
        // 8 times the count wraps to 0 in 32 bits.
        { "a count whose table size wraps", 8, 0x20000000 },
        { "original table past the end", 12, size },
        { "translation table near 2^32", 16, 0xfffffff8 },
        { "a string offset of 0x7fffffff", last + 4, 0x7fffffff },
        { "a string starting at the end", last + 4, size },
        { "a string running to the end, without room for its NUL", last,
          static_cast<std::uint32_t>(kEntries.back().translation.size()) + 1 },
        // Offset plus length wraps to a small number in 32 bits.
        { "a string whose length wraps its end past 2^32", last, 0xfffffff0 },
        { "a string whose offset wraps its end past 2^32", last + 4, 0xfffffff8 },
        { "the header's translation outside the file", header + 4, size + 100 },
        { "the header's translation near 2^32", header + 4, 0xffffffff },
    };
    for ( const Case& c : cases )
    {
        for ( const bool bigEndian : { false, true } )
        {
            std::string file = MakeCatalog(kEntries, bigEndian);
            PutWord(file, c.offset, c.value, bigEndian);
            std::string usable;
            EXPECT_FALSE(CheckCatalog(file, usable)) << c.title << ", big endian " << bigEndian;
        }
    }
}

TEST(CatalogCheckTest, StringsThatTogetherAreLongerThanTheFileAreInvalid)
{
    // Every translation is the first original, over and over: checking and handing on such
    // a file would take many times its size.
    std::vector<Entry> entries;
    for ( char c = 'a'; c <= 'z'; ++c )
        entries.push_back({ std::string(50, c), "x" });
    std::string file = MakeCatalog(entries);
    std::string usable;
    ASSERT_TRUE(CheckCatalog(file, usable));
    for ( std::size_t n = 0; n < entries.size(); ++n )
    {
        const std::size_t slot = TranslationTable(entries.size()) + 8 * n;
        file.replace(slot, 8, file, kOriginalTable, 8);
    }
    EXPECT_FALSE(CheckCatalog(file, usable));
}

TEST(CatalogCheckTest, AStringWithoutItsNulIsInvalid)
{
    std::string file = MakeCatalog(kEntries);
    // The NUL after "Vorlane-Starter", which ends the file; and one in the middle.
    for ( const std::string& text : { std::string("Vorlane-Starter"), std::string("Ombrel Installer Helper") } )
    {
        std::string damaged = file;
        damaged[damaged.find(text + '\0') + text.size()] = 'x';
        std::string usable;
        EXPECT_FALSE(CheckCatalog(damaged, usable)) << text;
    }
}

TEST(CatalogCheckTest, ACatalogWithoutStringsIsValidAndHandsNothingOn)
{
    // The toolkit would read the first table entry even with zero strings.
    for ( const std::string& file : { MakeCatalog({}), MakeCatalog({}) + std::string(8, '\xff') } )
    {
        std::string usable = "left over";
        EXPECT_TRUE(CheckCatalog(file, usable)) << file.size();
        EXPECT_EQ(usable, "");
    }
}

// Whether a character set keeps ASCII as it is, the converter tells; not a list of names.
TEST(CatalogCheckTest, TheHeaderNamesACharacterSetThatKeepsAscii)
{
    struct Case
    {
        const char* header;
        bool valid;
    };
    const Case cases[] =
    {
        { "Content-Type: text/plain; charset=UTF-8\n", true },
        { "Content-Type: text/plain; charset=utf8\n", true },
        { "Content-Type: text/plain; charset=UTF-8 \n", true },
        { "Content-Type: text/plain; charset=ISO-8859-15\n", true },
        { "Content-Type: text/plain; charset=iso8859-16\n", true },
        { "Content-Type: text/plain; charset=latin1\n", true },
        { "Content-Type: text/plain; charset=ANSI_X3.4-1968\n", true },
        { "Content-Type: text/plain; charset=windows-1252\n", true },
        { "Content-Type: text/plain; charset=EUC-JP\n", true },
        { "Content-Type: text/plain; charset=EUC-CN\n", true },
        { "Content-Type: text/plain; charset=GB18030\n", true },
        // msginit's placeholder, an empty name and no character set at all: UTF-8.
        { "Content-Type: text/plain; charset=CHARSET\n", true },
        { "Content-Type: text/plain; charset=\n", true },
        { "Project-Id-Version: x\n", true },
        // Without its line end the toolkit does not read the field.
        { "Content-Type: text/plain; charset=IBM037", true },
        // In these, bytes that are no '%' can make one once converted, or ASCII changes.
        { "Content-Type: text/plain; charset=IBM037\n", false },
        { "Content-Type: text/plain; charset=UTF-7\n", false },
        { "Content-Type: text/plain; charset=UTF-16\n", false },
        { "Content-Type: text/plain; charset=UTF-32LE\n", false },
        // The converter reads its backslash as a yen sign.
        { "Content-Type: text/plain; charset=SHIFT_JIS\n", false },
        // Names the converter does not know.
        { "Content-Type: text/plain; charset=ISO-8859-0\n", false },
        { "Content-Type: text/plain; charset=ISO-8859-17\n", false },
        { "Content-Type: text/plain; charset=UTF-8\xff\n", false },
    };
    for ( const Case& c : cases )
    {
        std::string usable;
        EXPECT_EQ(CheckCatalog(MakeCatalog({ { "", c.header }, { "a", "b" } }), usable), c.valid)
            << c.header;
    }
}

// The arguments are read in the text as the toolkit converts it from the catalog's character
// set: where a byte '%' is no percent sign, or where bytes don't convert, the toolkit sees
// no placeholder, or no text at all.
TEST(CatalogCheckTest, TranslationsAreReadAsTheToolkitConvertsThem)
{
    struct Case
    {
        const char* charset;
        std::string translation;
        std::string shown;      // what the toolkit gives for "Can't read value of '%s'"
    };
    const Case cases[] =
    {
        { "ISO-8859-1", "Wert von \xbb%s\xab nicht lesbar", "Wert von \xc2\xbb%s\xc2\xab nicht lesbar" },
        { "UTF-8", "Wert von \xc2\xbb%s\xc2\xab nicht lesbar", "Wert von \xc2\xbb%s\xc2\xab nicht lesbar" },
        // Not UTF-8: the toolkit would get no text.
        { "UTF-8", "Wert von \xbb%s\xab nicht lesbar", "(none)" },
        // In JIS X 0208, after its escape, "%s" is one katakana.
        { "ISO-2022-JP", "\x1b$B%s\x1b(B %s", "\xe3\x83\xb3 %s" },
        { "ISO-2022-JP", "\x1b$B%s\x1b(B", "(none)" },
    };
    for ( const Case& c : cases )
    {
        const std::string original = "Can't read value of '%s'";
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog({ { "", HeaderText(c.charset) },
                                               { original, c.translation } }), usable))
            << c.charset << ": " << c.translation;
        const ToolkitCatalog catalog(usable);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog.Translated(original), c.shown) << c.charset << ": " << c.translation;
    }
}

TEST(CatalogCheckTest, APluralFormulaTooLongToParseSafelyIsInvalid)
{
    // The toolkit's parser recurses into each parenthesis: a deep enough nesting overflows
    // the stack.
    const auto header = [](std::size_t depth)
    {
        return "Plural-Forms: nplurals=2; plural=" + std::string(depth, '(') + "n!=1" +
               std::string(depth, ')') + ";\n";
    };
    std::string usable;
    EXPECT_TRUE(CheckCatalog(MakeCatalog({ { "", header(10) }, { "a", "b" } }), usable));
    EXPECT_FALSE(CheckCatalog(MakeCatalog({ { "", header(500) }, { "a", "b" } }), usable));
    EXPECT_FALSE(CheckCatalog(MakeCatalog({ { "", header(100000) }, { "a", "b" } }), usable));
}

// A translation is used only when it takes the same printf arguments as its original: the
// toolkit formats its own texts with their translations.
TEST(CatalogCheckTest, TranslationsThatTakeOtherArgumentsAreLeftOut)
{
    struct Case
    {
        const char* original;
        const char* translation;
        bool kept;
    };
    const Case cases[] =
    {
        { "Can't read value of '%s'", "Wert von '%s' nicht lesbar", true },
        { "Can't read value of '%s'", "Wert '%d' nicht lesbar", false },
        { " (error %ld: %s)", " (Fehler %ld: %s)", true },
        { " (error %ld: %s)", " (Fehler %s: %s)", false },
        { " (error %ld: %s)", " (Fehler %d: %s)", false },
        // Conversions of one class and length read the same argument.
        { " (error %ld: %s)", " (Fehler %lx: %s)", true },
        { "%s Error", "Fehler (%s)", true },
        { "%s Error", "Fehler", false },
        { "%s Error", "%s Fehler %s", false },
        { "100%% done", "100 %% fertig", true },
        { "100%% done", "100 % fertig", false },
        { "%s", "%y", false },
        { "%s", "%-%s", false },
        { "%s", "%s%", false },
        // Numbered arguments: the order in the text may change, each number keeps its kind.
        { "%s of %d", "%2$d von %1$s", true },
        { "%s of %d", "%2$s von %1$d", false },
        { "%s of %d", "%1$s von %3$d", false },
        { "%s", "%1$s und %1$s", true },
        { "%s", "%1$s und %1$d", false },
        { "%s of %d", "%1$s von %d", false },
        { "%s", "%0$s", false },
        // '*' reads an int before the conversion's own argument.
        { "%.*s", "%d: %s", true },
        { "%.*s", "%s", false },
        { "%*d", "%1$*2$d", false },
        { "plain text", "einfacher Text", true },
        { "plain text", "%n", false },
        // An 'l' changes no floating conversion; an 'L' reads a long double.
        { "%.1f MB", "%.1lf MB", true },
        { "%.1f MB", "%.1Lf MB", false },
        // "%m" reads no argument, but prints what the original does not.
        { "Can't read value of '%s'", "%s: %m", false },
    };
    for ( const Case& c : cases )
    {
        const Entry other = { "Vorlane launcher", "Vorlane-Starter" };
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog({ kHeader, { c.original, c.translation }, other }),
                                 usable));
        const ToolkitCatalog catalog(usable);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog.Translated(c.original), c.kept ? c.translation : "(none)")
            << c.original << " -> " << c.translation;
        // The rest stays.
        EXPECT_EQ(catalog.Translated(other.original), other.translation);
    }
}

TEST(CatalogCheckTest, EachPluralFormTakesTheArgumentsOfTheSingularOrThePlural)
{
    struct Case
    {
        std::string original;
        std::string forms;
        bool kept;
    };
    const Case cases[] =
    {
        { std::string("%d file\0%d files", 16), std::string("%d Datei\0%d Dateien", 19), true },
        { std::string("One file\0%d files", 17), std::string("Eine Datei\0%d Dateien", 21), true },
        { std::string("One file\0%d files", 17), std::string("%d Datei\0%d Dateien", 19), true },
        { std::string("%d file\0%d files", 16), std::string("%d Datei\0%s Dateien", 19), false },
        { std::string("One file\0%d files", 17), std::string("Eine Datei\0%ld Dateien", 22), false },
        // A form may take only the leading arguments: printf leaves the others alone.
        { Joined({ "%d file", "%d files" }), Joined({ "eine Datei", "%d Dateien" }), true },
        { Joined({ "%d file in %s", "%d files in %s" }),
          Joined({ "%d Datei", "%d Dateien in %s" }), true },
        { Joined({ "%d file in %s", "%d files in %s" }),
          Joined({ "eine Datei in %s", "%d Dateien in %s" }), false },
        { Joined({ "%d file in %s", "%d files in %s" }),
          Joined({ "eine Datei in %2$s", "%d Dateien in %s" }), false },
    };
    for ( const Case& c : cases )
    {
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog({ kHeader, { c.original, c.forms } }), usable));
        const ToolkitCatalog catalog(usable);
        ASSERT_TRUE(catalog);
        const std::string singular = c.original.substr(0, c.original.find('\0'));
        const std::string first = c.forms.substr(0, c.forms.find('\0'));
        EXPECT_EQ(catalog.Translated(singular, 1), c.kept ? first : "(none)") << first;
    }
}

TEST(CatalogCheckTest, TheHeaderIsNoFormatAndComesFirst)
{
    // Entries out of msgfmt's order: the header last, its formula full of '%'.
    const std::vector<Entry> entries = {
        { "%s Error", "%d Fehler" },
        { "Vorlane launcher", "Vorlane-Starter" },
        kHeader,
    };
    std::string usable;
    ASSERT_TRUE(CheckCatalog(MakeCatalog(entries), usable));
    const ToolkitCatalog catalog(usable);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog.Translated("%s Error"), "(none)");
    EXPECT_EQ(catalog.Translated("Vorlane launcher"), "Vorlane-Starter");
    EXPECT_EQ(usable, MakeCatalog({ kHeader, entries[1] }));
}

TEST(CatalogCheckTest, AContextIsNoPartOfTheFormat)
{
    const std::string original = std::string("50% done") + '\x04' + "Progress %s";
    std::string usable;
    ASSERT_TRUE(CheckCatalog(MakeCatalog({ kHeader, { original, "Fortschritt %s" },
                                           { "Progress %s", "Fortschritt %d" } }), usable));
    const ToolkitCatalog catalog(usable);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog.Translated("Progress %s", UINT_MAX, "50% done"), "Fortschritt %s");
    EXPECT_EQ(catalog.Translated("Progress %s"), "(none)");
}

// The toolkit makes its plural rule only from a header: without one, a plural lookup would
// fail. Every kind of lookup works on what the check keeps.
TEST(CatalogCheckTest, EveryLookupWorksWithoutAHeaderInTheFile)
{
    const std::string context = std::string("menu") + '\x04';
    const std::vector<Entry> entries = {
        { "Vorlane launcher", "Vorlane-Starter" },
        { Joined({ "%d file", "%d files" }), Joined({ "%d Datei", "%d Dateien" }) },
        { context + Joined({ "%d item", "%d items" }), Joined({ "%d Eintrag", "%d Eintr\xc3\xa4ge" }) },
    };
    for ( const bool bigEndian : { false, true } )
    {
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog(entries, bigEndian), usable));
        const ToolkitCatalog catalog(usable);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog.Translated("Vorlane launcher"), "Vorlane-Starter");
        // Without a plural rule the toolkit takes the first form for every count.
        for ( const unsigned n : { 0u, 1u, 2u, 5u, 21u, 1000000u, UINT_MAX - 1 } )
        {
            EXPECT_EQ(catalog.Translated("%d file", n), "%d Datei") << n;
            EXPECT_EQ(catalog.Translated("%d item", n, "menu"), "%d Eintrag") << n;
            EXPECT_EQ(catalog.Translated("%d item", n), "(none)") << n;
        }
    }
}

// No more forms than the header's nplurals are handed on (2 where it gives none): a form
// beyond them is never chosen, and each one costs the toolkit a copy of its original.
TEST(CatalogCheckTest, PluralFormsAreCutToTheHeadersCount)
{
    const std::string original = Joined({ "%d file", "%d files" });
    const std::string forms = Joined({ "%d Datei", "%d Dateien", "%d Dateie", "%s", "x" });
    struct Case
    {
        std::string pluralForms;
        std::string kept;
    };
    const Case cases[] =
    {
        { "nplurals=2; plural=n%10==1 ? 0 : 1;", Joined({ "%d Datei", "%d Dateien" }) },
        { " nplurals = 3 ; plural=n%3;", Joined({ "%d Datei", "%d Dateien", "%d Dateie" }) },
        { "nplurals=1; plural=0;", "%d Datei" },
        { "nplurals=0; plural=0;", "%d Datei" },
        { "", Joined({ "%d Datei", "%d Dateien" }) },
        { "plural=n!=1; nplurals=3;", Joined({ "%d Datei", "%d Dateien" }) },
    };
    for ( const Case& c : cases )
    {
        const Entry header = { "", HeaderText("UTF-8", c.pluralForms) };
        std::string usable;
        ASSERT_TRUE(CheckCatalog(MakeCatalog({ header, { original, forms } }), usable))
            << c.pluralForms;
        EXPECT_EQ(usable, MakeCatalog({ header, { original, c.kept } })) << c.pluralForms;
    }

    // With more forms than bytes of memory could hold: only the first two are read.
    std::string many = "%d Datei";
    for ( int n = 0; n < 1000000; ++n )
        many += std::string("\0%d", 3);
    std::string usable;
    ASSERT_TRUE(CheckCatalog(MakeCatalog({ kHeader, { original, many } }), usable));
    EXPECT_EQ(usable, MakeCatalog({ kHeader, { original, Joined({ "%d Datei", "%d" }) } }));
}

// What the toolkit would hold of a catalog is bounded: it does not check its own allocations.
TEST(CatalogCheckTest, ACatalogLargerThanTheToolkitCanHoldIsInvalid)
{
    // Many forms of a long original, each held with a copy of the original.
    const std::string longText(1 << 20, 'a');
    std::string forms = "x";
    for ( int n = 1; n < 16; ++n )
        forms += std::string(1, '\0') + "x";
    const auto catalog = [&](int pluralCount)
    {
        const Entry header = { "", HeaderText("UTF-8", "nplurals=" + std::to_string(pluralCount) +
                                                       "; plural=n;") };
        return MakeCatalog({ header, { longText + '\0' + "plural", forms } });
    };
    std::string usable;
    EXPECT_TRUE(CheckCatalog(catalog(2), usable));
    EXPECT_FALSE(CheckCatalog(catalog(16), usable));
    EXPECT_EQ(usable, "");

    // Many short entries, each a place in the toolkit's table.
    std::vector<Entry> entries(1, kHeader);
    for ( std::uint64_t n = 0; n < MAX_CATALOG_LOAD / CATALOG_LOAD_PER_FORM; ++n )
        entries.push_back({ std::to_string(n), "x" });
    EXPECT_FALSE(CheckCatalog(MakeCatalog(entries), usable));
    entries.resize(entries.size() / 2);
    EXPECT_TRUE(CheckCatalog(MakeCatalog(entries), usable));
}
