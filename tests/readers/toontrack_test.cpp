/*
 * Exercises the preset readers: finding a named section in a ttfs container, parsing preset text
 * into names, knob defaults and kit pieces, and listing libraries for ezkeys() and ezdrummer()
 * under a temporary home. The library tests write folders of Configs containers, bare
 * samplerpresetconf files and Name files, then compare each reader's whole output as lines built
 * by resume, so order, category, family and library all count.
 */
#include "readers/presetssynthes.h"

#include "support/synthfixtures.h"
#include "support/temphome.h"

#include "platform/plist.h"
#include "platform/roots.h"

#include <QDir>

#include <gtest/gtest.h>

using Synthes::Preset;
using Synthes::PresetEZ;
namespace sx = tt::test::synthes;

namespace {

// Cleaning the home first drops any trailing slash, so path() returns the home's parent and not
// the home itself: for a home "/h/user/" and "X" the result is "/h/Shared/X".
QString partage(const QString& relatif)
{
    return tt::joinPath(QFileInfo(QDir::cleanPath(tt::homePath())).path(), QStringLiteral("Shared/") + relatif);
}

// One line per preset, in the form name|category|family|library with "-" when there is no library,
// then |kN=V per knob and |a>b per kit piece; Soft with knob 3 at 0.25 in "grand piano" gives
// Soft|Grand Piano|piano|grand piano|k3=0.25.
QStringList resume(const QList<Preset>& presets)
{
    QStringList lignes;
    for (const Preset& p : presets) {
        QString l = QStringLiteral("%1|%2|%3|%4").arg(p.nom, p.categorie, p.famille, p.lib.value_or(QStringLiteral("-")));
        for (auto it = p.knobs.cbegin(); it != p.knobs.cend(); ++it)
            l += QStringLiteral("|k%1=%2").arg(it.key()).arg(it.value());
        for (const auto& [a, b] : p.pieces)
            l += QStringLiteral("|%1>%2").arg(a, b);
        lignes.append(l);
    }
    return lignes;
}

const QByteArray kConf = "\"Soft\" {\n  knob 3 {\n    def 0.25\n  }\n}\n\"Bright\" {\n}\n";

} // namespace

TEST(Toontrack, ContainerSections)
{
    const QByteArray c = sx::configsTTFS({{"other", "x"}, {"samplerpresetconf", "conf é"}});
    EXPECT_EQ(Synthes::sectionTTFS(c, QStringLiteral("samplerpresetconf")), QStringLiteral("conf é"));
    EXPECT_EQ(Synthes::sectionTTFS(c, QStringLiteral("other")), QStringLiteral("x"));
    EXPECT_EQ(Synthes::sectionTTFS(c, QStringLiteral("absent")), std::nullopt);

    QByteArray majuscules = c;
    majuscules.replace(0, 4, "TTFS");
    EXPECT_EQ(Synthes::sectionTTFS(majuscules, QStringLiteral("other")), std::nullopt);
    EXPECT_EQ(Synthes::sectionTTFS(c.left(20), QStringLiteral("other")), std::nullopt);

    // A section that runs past the end is skipped; a later one of that name is found.
    QByteArray double_ = sx::configsTTFS({{"samplerpresetconf", "first"}, {"samplerpresetconf", "second"}});
    const qint64 longueur1 = 20 + 4; // the first entry's length field
    // A length of 100 is more than the bytes left, so the first entry cannot be read whole.
    double_[longueur1] = char(100);
    EXPECT_EQ(Synthes::sectionTTFS(double_, QStringLiteral("samplerpresetconf")), QStringLiteral("second"));
    // A header that does not fit, or a name without its zero byte, ends the walk.
    EXPECT_EQ(Synthes::sectionTTFS(c.left(30), QStringLiteral("other")), std::nullopt);
    // The data ends on the name with no zero after it, so even a matching name gives nullopt.
    QByteArray sansZero = QByteArray("ttfs") + QByteArray(12, '\0') + QByteArray("\x01\0\0\0", 4) + QByteArray(8, '\0') + "name";
    EXPECT_EQ(Synthes::sectionTTFS(sansZero, QStringLiteral("name")), std::nullopt);
}

TEST(Toontrack, PresetConfigurationText)
{
    struct Cas {
        QByteArray texte;
        QList<PresetEZ> attendu;
    };
    // A knob with no def reads 0.0. In the third case "def x" is skipped and "knob two" leaves
    // knob 1 current, so the later def 0.5 lands on knob 1.
    const QList<Cas> cas = {
        {"\"Soft\" {\n knob 3 {\n\tdef 0.25\n }\n}", {{QStringLiteral("Soft"), {{3, 0.25}}}}},
        {"\"Soft\" {\n knob 3 {\n }\n}", {{QStringLiteral("Soft"), {{3, 0.0}}}}},
        // "def" before any knob, a knob whose word is no integer, a value that is no number.
        {"\"A\" {\n knob 1 {\n def x\n }\n knob two {\n def 0.5\n }\n}", {{QStringLiteral("A"), {{1, 0.5}}}}},
        {"\"A\" {\n other {\n def 0.5\n }\n}", {{QStringLiteral("A"), {}}}},
        // A preset closed by "}," is lost: the next preset line replaces it.
        {"\"Lost\" {\n},\n\"Kept\" {\n}\n", {{QStringLiteral("Kept"), {}}}},
        {"\"No quote {\n}\n", {}},
        {"\"Two\" {\r\n knob 1 {\r\n def 1\r\n }\r\n knob 2 {\r\n def -2e-3\r\n }\r\n}\r\n\"Three\" { }",
         {{QStringLiteral("Two"), {{1, 1.0}, {2, -0.002}}}}}, // a line ending in "}" opens nothing
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Synthes::presetsEZ(QString::fromUtf8(c.texte)), c.attendu) << c.texte.toStdString();

    // Inside drums, quoted pairs become pieces, and an empty second string becomes a null QString.
    // A pair with an unquoted word is dropped, and knob 9 adds no knob. Pairs outside drums, in
    // Rock or Jazz, are ignored.
    const QByteArray kit = "\"Rock\" {\n knob 1 {\n def 0.5\n }\n drums {\n  \"Kick\"  \"Kick 2\"\n  \"Snare\" \"\"\n"
                           "  \"bad\" x\n  knob 9 {\n  }\n }\n \"Outside\" \"kit\"\n}\n\"Jazz\" {\n \"Not\" \"kit\"\n}\n";
    const QList<PresetEZ> batterie = Synthes::presetsEZD(QString::fromUtf8(kit));
    ASSERT_EQ(batterie.size(), 2);
    EXPECT_EQ(batterie.at(0), (PresetEZ{QStringLiteral("Rock"), {{1, 0.5}},
                                        {{QStringLiteral("Kick"), QStringLiteral("Kick 2")}, {QStringLiteral("Snare"), QString()}}}));
    EXPECT_EQ(batterie.at(1), (PresetEZ{QStringLiteral("Jazz"), {}, {}}));
    // EZkeys reads no kit.
    EXPECT_TRUE(Synthes::presetsEZ(QString::fromUtf8(kit)).first().pieces.isEmpty());
}

TEST(Toontrack, EzkeysLibraries)
{
    tt::test::TempHome home;
    EXPECT_TRUE(Synthes::ezkeys().isEmpty());
    const QString racine = tt::libraryPath(QStringLiteral("Application Support/EZkeys"));
    home.write(tt::joinPath(racine, QStringLiteral("grand piano/Configs")), sx::configsTTFS({{"samplerpresetconf", kConf}}));
    home.write(tt::joinPath(racine, QStringLiteral("Vintage/Upright/Configs")), sx::configsTTFS({{"samplerpresetconf", "\"Warm\" {\n}\n"}}));
    // The quoted, trimmed Name text becomes the category, title-cased to Old Upright; the library
    // field keeps the last folder, Upright.
    home.write(tt::joinPath(racine, QStringLiteral("Vintage/Upright/Name")), "  \"old UPRIGHT\"\n");
    home.write(tt::joinPath(racine, QStringLiteral("Empty/Configs")), sx::configsTTFS({{"samplerpresetconf", "\"Felt Strings\" {\n}\n"}}));
    // An empty Name gives an empty category, with no fallback to the folder name.
    home.write(tt::joinPath(racine, QStringLiteral("Empty/Name")), "");
    home.write(tt::joinPath(racine, QStringLiteral("Broken/Configs")), "TTFS");

    // The order follows the folders in case-sensitive byte order: Empty, Vintage, then grand
    // piano. Within one file, presets keep their order.
    EXPECT_EQ(resume(Synthes::ezkeys()),
              (QStringList{QStringLiteral("Felt Strings||cordes|Empty"), QStringLiteral("Warm|Old Upright|piano|Upright"),
                           QStringLiteral("Soft|Grand Piano|piano|grand piano|k3=0.25"),
                           QStringLiteral("Bright|Grand Piano|piano|grand piano")}));

    // The sound folder of the preferences replaces the default one.
    const QString ailleurs = home.home(QStringLiteral("Sons EZkeys"));
    home.write(tt::joinPath(ailleurs, QStringLiteral("Lib/Configs")), sx::configsTTFS({{"samplerpresetconf", "\"Far\" {\n}\n"}}));
    // Once SoundPath names another folder, only its library is listed and the default folder is
    // ignored.
    ASSERT_TRUE(tt::Plist::writeFile(partage(QStringLiteral("Toontrack/Preferences/com.toontrack.ezkeys.plist")),
                                     QVariantMap{{QStringLiteral("SoundPath"), ailleurs}}, tt::Plist::Format::Xml));
    EXPECT_EQ(resume(Synthes::ezkeys()), QStringList{QStringLiteral("Far|Lib|piano|Lib")});
}

TEST(Toontrack, EzdrummerLibraries)
{
    tt::test::TempHome home;
    const QString racine = tt::libraryPath(QStringLiteral("Application Support/EZDrummer"));
    const QByteArray conf = "\"Rock\" {\n drums {\n  \"Kick\" \"Kick 2\"\n }\n}\n";
    // The 0xE9 byte must come back as é; the EZX_ prefix is dropped and underscores become spaces,
    // giving Abc Def.
    home.write(tt::joinPath(racine, QStringLiteral("EZX_Abc_Def/samplerpresetconf")), "\"Caf\xe9 Kit\" {\n}\n");
    home.write(tt::joinPath(racine, QStringLiteral("EZX2_XYZ/Configs")), sx::configsTTFS({{"samplerpresetconf", conf}}));
    home.write(tt::joinPath(racine, QStringLiteral("Named/samplerpresetconf")), "\"Soft Strings\" {\n}\n");
    home.write(tt::joinPath(racine, QStringLiteral("Named/Name")), " \"heavy METAL\" \nsecond line");
    home.write(tt::joinPath(racine, QStringLiteral("Nothing/readme")), "");

    EXPECT_EQ(resume(Synthes::ezdrummer()),
              (QStringList{QStringLiteral("Rock|Xyz|batterie|EZX2_XYZ|Kick>Kick 2"),
                           QStringLiteral("Café Kit|Abc Def|batterie|EZX_Abc_Def"),
                           QStringLiteral("Soft Strings|Heavy Metal|batterie|Named")}));
}
