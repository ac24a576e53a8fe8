/*
 * Tests system information. unameField turns a fixed-size uname field into text. LinuxSystemInfo
 * reports the machine, processor count, memory, system version, process name and preferred
 * languages. Languages the program has stored under AppleLanguages take the place of the system
 * locale's.
 */
#include "platform/systeminfo.h"

#include "platform/defaults.h"
#include "platform/registry.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

using namespace tt;

TEST(SystemInfo, UnameFieldStopsAtTheFirstZeroAndTheSizeAndReplacesBadBytes)
{
    struct Cas {
        QByteArray champ;
        qsizetype taille;
        QString attendu;
    };
    // The field ends at the first zero byte or after taille bytes, whichever comes first. It is
    // read as UTF-8, and an invalid byte becomes U+FFFD.
    const Cas cas[] = {
        {QByteArray("arm64\0garbage", 13), 13, QStringLiteral("arm64")},
        {QByteArray("x86_64", 6), 6, QStringLiteral("x86_64")},           // no zero byte: the size ends it
        {QByteArray("abcdef", 6), 3, QStringLiteral("abc")},
        {QByteArray("\0", 1), 1, QString()},
        {QByteArray("m\xC3\xA9tal\0", 7), 7, QStringLiteral("métal")},
        {QByteArray("a\xFF" "b\0", 4), 4, QStringLiteral("a\uFFFDb")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(unameField(c.champ.constData(), c.taille), c.attendu) << c.champ.toHex().toStdString();
}

TEST(SystemInfo, ThisMachine)
{
    test::TempHome home;
    LinuxSystemInfo ici;
    // Each value is only checked to be present or positive, since it depends on the machine.
    EXPECT_FALSE(ici.machine().isEmpty());
    EXPECT_GE(ici.processorCount(), 1);
    EXPECT_GT(ici.physicalMemory(), quint64(0));
    EXPECT_FALSE(ici.operatingSystemVersion().isEmpty());
    EXPECT_EQ(ici.processName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The languages the program keeps for its interface come first.
    EXPECT_EQ(ici.preferredLanguages(), QLocale::system().uiLanguages());
    Defaults::setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("es"), QStringLiteral("fr")});
    EXPECT_EQ(ici.preferredLanguages(), (QStringList{QStringLiteral("es"), QStringLiteral("fr")}));
    // The accessor gives this machine's until another is installed.
    EXPECT_NE(dynamic_cast<LinuxSystemInfo*>(&systemInfo()), nullptr);
}
