#ifndef LAUNCHER_CATALOG_CHECK_H
#define LAUNCHER_CATALOG_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

// What the toolkit holds of a catalog, counted in bytes: each translated form that is not
// empty, with its own copy of the singular original and CATALOG_LOAD_PER_FORM bytes for its
// place in the toolkit's table, and each original once more. A catalog that would make the
// toolkit hold more than MAX_CATALOG_LOAD is not valid: the toolkit does not check its own
// allocations, and no real catalog comes near (the toolkit's own holds about 0.1 MiB).
const std::uint64_t CATALOG_LOAD_PER_FORM = 64;
const std::uint64_t MAX_CATALOG_LOAD = std::uint64_t(16) << 20;

// The largest file read as a message catalog. A catalog as msgfmt writes it takes less room
// in its file than in MAX_CATALOG_LOAD, so a larger file can't be one that the toolkit may
// hold; its size tells so before it is read.
const std::uint64_t MAX_CATALOG_FILE_SIZE = 4 * MAX_CATALOG_LOAD;

// The longest Plural-Forms formula read: the toolkit's parser recurses into each nesting.
const std::size_t MAX_PLURAL_FORMULA_LENGTH = 1000;

// Checks the bytes of a message catalog file (GNU .mo, in either byte order) and rebuilds the
// catalog that the toolkit is handed, since the toolkit trusts every count, offset and
// length in it and formats its own texts with the translations.
//
// Returns false when the bytes are not a usable catalog:
// - shorter than its header, a wrong magic number, a string table or a string that lies
//   (even in part) outside the bytes, a string without its terminating NUL, or strings
//   that together are longer than the file (a file that names one string many times);
// - a header entry (the first whose original is empty) that names a character set the
//   converter does not know or that does not keep ASCII as it is, or whose Plural-Forms
//   formula is longer than MAX_PLURAL_FORMULA_LENGTH bytes (the toolkit's parser recurses
//   into each nesting);
// - more than MAX_CATALOG_LOAD bytes of what the toolkit would hold.
//
// Otherwise returns true and sets usable to the catalog rebuilt in this machine's byte order,
// without hash table: a header entry first (an empty one where the file has none, so that
// the toolkit has a plural rule for every lookup), then the other entries in their order.
// Each entry has at most as many translated forms as the header's nplurals (2 where it
// gives none). An entry is left out when:
// - its original is empty (a second header, which nothing looks up);
// - it has no translated form that is not empty;
// - its texts don't convert from the catalog's character set (the toolkit would get none);
// - a translated form is a malformed format, or takes other printf arguments than its
//   original, both read in the converted text and the original's after its context: a
//   singular entry's forms take exactly the original's arguments, a plural entry's forms the
//   leading arguments of the singular or the plural original (see platform/format_arguments.h).
// usable is empty when no entry besides the header is kept. Checking usable again gives
// usable unchanged.
bool CheckCatalog(const std::string& file, std::string& usable);

#endif // LAUNCHER_CATALOG_CHECK_H
