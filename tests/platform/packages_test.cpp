/*
 * Tests which names isPackageName takes for packages, folders that macOS shows as single files. A
 * known extension counts in any letter case. A name with no extension, one that is only an
 * extension, one ending in a dot, or one with an unknown extension does not count.
 * isPackageExtension checks a bare extension, and the empty extension is not one.
 */
#include "platform/packages.h"

#include <gtest/gtest.h>

TEST(Packages, FoldersThatMacOSTreatsAsFiles)
{
    struct Case { const char* name; bool package; };
    const Case cases[] = {
        {"Piano.app", true},           {"Strings.component", true}, {"Kontakt.vst3", true},
        {"Kontakt.VST", true},         {"Res.bundle", true},        {"Song.logicx", true},
        {"Violins.patch", true},       {"Qt.framework", true},      {"Reverb.plugin", true},
        {"Reverb.aaxplugin", true},    {"Piano.APP", true},         {"Install.pkg", true},
        {"Strings", false},            {"Strings.nki", false},      {"Foo.dsbundle", false},
        {".app", false},               {"app", false},              {"Piano.", false},
        {"My.apps", false},            {"Vol. 2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tt::isPackageName(QString::fromUtf8(c.name)), c.package) << c.name;
    EXPECT_TRUE(tt::isPackageExtension(u"Vst3"));
    EXPECT_FALSE(tt::isPackageExtension(u""));
}
