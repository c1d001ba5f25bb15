#ifndef LAUNCHER_CATALOG_CHECK_H
#define LAUNCHER_CATALOG_CHECK_H

#include <string>

// Checks the bytes of a message catalog file (GNU .mo, in either byte order) before the
// toolkit reads it, since the toolkit trusts every count, offset and length in it.
//
// Returns false when the bytes are not a usable catalog: shorter than its header, a wrong
// magic number, a string table or a string that lies (even in part) outside the bytes, a
// string without its terminating NUL, strings that together are longer than the file (a
// file that names one string many times), or a header entry (the first whose original is
// empty) whose character set is not one that keeps ASCII as it is (so that a '%' in the
// bytes is a '%' once the toolkit has converted them), or whose Plural-Forms formula is
// longer than 1000 bytes (the toolkit's parser recurses into each nesting).
//
// Otherwise returns true and sets usable to the catalog rebuilt in this machine's byte
// order, without hash table, the header entry first and then the other entries in their
// order, leaving out each entry whose translation takes other printf arguments than its
// original (see format_arguments.h): every non-empty translated form must take the same as
// the original's singular or plural text. The header entry is not a format and is kept.
// usable is empty when no entry is kept. Checking usable again gives usable unchanged.
bool CheckCatalog(const std::string& file, std::string& usable);

#endif // LAUNCHER_CATALOG_CHECK_H
