#include <gtest/gtest.h>

#include "launcher/catalog_search.h"

namespace
{

struct CatalogCase
{
    const char* title;
    const char* localeName;
    const char* lcPath;     // NULL: LC_PATH not set
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& stream, const CatalogCase& c)
{
    return stream << c.title;
}

class CatalogSearchTest : public ::testing::TestWithParam<CatalogCase> {};

TEST_P(CatalogSearchTest, TriesThePlacesInOrder)
{
    const CatalogCase& c = GetParam();
    EXPECT_EQ(CatalogSearchPaths("launcher", c.localeName, c.lcPath), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Places, CatalogSearchTest, ::testing::Values(
    // LC_PATH first, then the working directory; the full name, then the language alone.
    CatalogCase{"WithLcPath", "de_DE", "/opt/lang", {
        "/opt/lang/de_DE/LC_MESSAGES/launcher.mo", "/opt/lang/de_DE/launcher.mo",
        "/opt/lang/launcher.mo",
        "./de_DE/LC_MESSAGES/launcher.mo", "./de_DE/launcher.mo", "./launcher.mo",
        "/opt/lang/de/LC_MESSAGES/launcher.mo", "/opt/lang/de/launcher.mo",
        "/opt/lang/launcher.mo",
        "./de/LC_MESSAGES/launcher.mo", "./de/launcher.mo", "./launcher.mo"}},
    // Without LC_PATH only the working directory; an encoding suffix is not part of the name.
    CatalogCase{"WorkingDirectoryOnly", "fr_FR.UTF-8", NULL, {
        "./fr_FR/LC_MESSAGES/launcher.mo", "./fr_FR/launcher.mo", "./launcher.mo",
        "./fr/LC_MESSAGES/launcher.mo", "./fr/launcher.mo", "./launcher.mo"}},
    // A name without "_" has no second round; LC_PATH is taken whole, colons and all.
    CatalogCase{"LanguageOnly", "de", "a:b", {
        "a:b/de/LC_MESSAGES/launcher.mo", "a:b/de/launcher.mo", "a:b/launcher.mo",
        "./de/LC_MESSAGES/launcher.mo", "./de/launcher.mo", "./launcher.mo"}}),
    [](const ::testing::TestParamInfo<CatalogCase>& info) {
        return std::string(info.param.title);
    });

} // anonymous namespace
