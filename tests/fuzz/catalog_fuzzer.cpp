// libFuzzer target over the check of message catalog files: any bytes as a catalog file.
// Besides out-of-bounds reads, undefined behaviour and timeouts, it checks properties that
// hold for every input; when one fails, it names the property and aborts.

#include "launcher/catalog_check.h"
#include "launcher/format_arguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

void Require(bool condition, const char* property)
{
    if ( !condition )
    {
        std::fprintf(stderr, "catalog_fuzzer: property failed: %s\n", property);
        std::abort();
    }
}

std::uint32_t Word(const std::string& data, std::size_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, data.data() + offset, sizeof word);
    return word;
}

// Property: every count, table and string of the data handed on lies inside it, each string
// followed by its NUL, as the toolkit reads them.
void CheckInside(const std::string& usable)
{
    Require(usable.size() > 28, "the data handed on is longer than its header");
    Require(Word(usable, 0) == 0x950412de, "the data handed on is in this machine's order");
    const std::uint64_t count = Word(usable, 8);
    Require(count > 0, "data is handed on only with an entry");
    for ( const std::size_t field : { 12, 16 } )
    {
        const std::uint64_t table = Word(usable, field);
        Require(table + 8 * count <= usable.size(), "each table lies inside the data");
        for ( std::uint64_t n = 0; n < count; ++n )
        {
            const std::uint64_t length = Word(usable, table + 8 * n);
            const std::uint64_t offset = Word(usable, table + 8 * n + 4);
            Require(offset + length < usable.size() && usable[offset + length] == '\0',
                    "each string and its NUL lie inside the data");
        }
    }
}

// Property: each translation handed on takes the arguments of its original (singular or
// plural), apart from the header entry, which comes first.
void CheckArguments(const std::string& usable)
{
    const std::uint64_t count = Word(usable, 8);
    // The C string of entry n in the table whose offset is at field.
    auto text = [&](std::size_t field, std::uint64_t n) {
        const std::uint64_t entry = Word(usable, field) + 8 * n;
        return std::string(usable, Word(usable, entry + 4), Word(usable, entry));
    };
    const bool headerFirst = std::string(text(12, 0).c_str()).empty();
    for ( std::uint64_t n = 0; n < count; ++n )
    {
        const std::string original = text(12, n);
        const std::string translation = text(16, n);
        const std::string singular = original.c_str();
        if ( singular.empty() )
        {
            Require(headerFirst, "a header entry comes first");
            continue;
        }
        const FormatArguments one = ReadFormatArguments(singular);
        const FormatArguments other = singular.size() < original.size()
            ? ReadFormatArguments(original.c_str() + singular.size() + 1) : one;
        for ( std::size_t at = 0; at < translation.size(); )
        {
            const std::string form = translation.c_str() + at;
            at += form.size() + 1;
            Require(form.empty() || ReadFormatArguments(form) == one ||
                    ReadFormatArguments(form) == other,
                    "each translated form takes its original's arguments");
        }
    }
}

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::string usable = "left over";
    if ( !CheckCatalog(file, usable) )
    {
        Require(usable.empty(), "nothing is handed on from an invalid catalog");
        return 0;
    }
    if ( usable.empty() )
        return 0;

    CheckInside(usable);
    CheckArguments(usable);

    // Property: what is handed on passes the check again, unchanged.
    std::string again;
    Require(CheckCatalog(usable, again), "the data handed on is valid");
    Require(again == usable, "checking the data handed on leaves it unchanged");
    return 0;
}
