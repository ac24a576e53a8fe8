/*
 * Tests the footer's language menu and its version line. A fake workspace goes into a scoped
 * service set, so choisir can ask for a relaunch without the process quitting; the fake only
 * counts requests. The language cases work through the stored "vkLang" default inside a TempHome.
 * libelle and codeCourant read that default, and choisir changes it only when the choice differs
 * from the current code. The version test sets the application version and puts the old one back
 * at the end.
 */
#include "ui/pieddepage.h"

#include "state/version.h"
#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/workspace.h"
#include "support/temphome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Stands in for the workspace: it records relaunch requests and reports success for the other
// calls without doing anything.
class BureauFaux final : public tt::IWorkspace {
public:
    // The number of relaunchSelf calls, read by the test to see whether choisir asked for a new
    // instance.
    int relances = 0;
    // The answer is never given: this process must not quit in a test.
    void relaunchSelf(std::function<void(bool)>) override { ++relances; }
    bool openUrl(const QUrl&) override { return true; }
    bool reveal(const QString&) override { return true; }
};

} // namespace

TEST(PiedDePage, LanguageMenuLabelAndChoice)
{
    tt::test::TempHome home;
    BureauFaux bureau;
    // bureau is declared before scope, so it is destroyed after the scope that refers to it.
    tt::ScopedServices scope;
    scope.install<tt::IWorkspace>(bureau);

    // The menu has exactly three languages, in this order, each with a display name and a
    // two-letter code.
    const QList<PiedDePage::Langue>& langues = PiedDePage::langues();
    ASSERT_EQ(langues.size(), 3);
    EXPECT_EQ(langues[0].nom, QStringLiteral("English"));
    EXPECT_EQ(langues[1].nom, QStringLiteral("Français"));
    EXPECT_EQ(langues[2].nom, QStringLiteral("Español"));
    EXPECT_EQ(langues[0].code, QStringLiteral("en"));
    EXPECT_EQ(langues[1].code, QStringLiteral("fr"));
    EXPECT_EQ(langues[2].code, QStringLiteral("es"));

    struct Cas {
        QVariant stocke;
        QString libelle;
        QString courant;
    };
    // The label is the upper-case code only for the three listed languages; "de" and "fr-CA" show
    // EN. codeCourant returns the stored text unchanged, and nothing stored reads as "en".
    const Cas cas[] = {
        {QVariant(), QStringLiteral("EN"), QStringLiteral("en")},
        {QStringLiteral("en"), QStringLiteral("EN"), QStringLiteral("en")},
        {QStringLiteral("fr"), QStringLiteral("FR"), QStringLiteral("fr")},
        {QStringLiteral("es"), QStringLiteral("ES"), QStringLiteral("es")},
        {QStringLiteral("de"), QStringLiteral("EN"), QStringLiteral("de")},
        {QStringLiteral("fr-CA"), QStringLiteral("EN"), QStringLiteral("fr-CA")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.stocke.toString().toStdString());
        // An invalid QVariant stands for "no value", so the key is removed rather than written.
        if (c.stocke.isValid())
            tt::Defaults::setValue(QStringLiteral("vkLang"), c.stocke);
        else
            tt::Defaults::remove(QStringLiteral("vkLang"));
        EXPECT_EQ(PiedDePage::libelle(), c.libelle);
        EXPECT_EQ(PiedDePage::codeCourant(), c.courant);
    }

    // The current language: nothing at all.
    tt::Defaults::remove(QStringLiteral("vkLang"));
    // With nothing stored the current code is "en", so choosing it writes nothing and asks for no
    // relaunch.
    PiedDePage::choisir(QStringLiteral("en"));
    EXPECT_EQ(bureau.relances, 0);
    EXPECT_FALSE(tt::Defaults::contains(QStringLiteral("vkLang")));

    // Another one: stored, then a new instance.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("de"));
    // "de" is current, so "en" is a change: it is stored, written as the only entry of the
    // AppleLanguages list, and one relaunch is asked for.
    PiedDePage::choisir(QStringLiteral("en"));
    EXPECT_EQ(bureau.relances, 1);
    EXPECT_EQ(tt::Defaults::stringValue(QStringLiteral("vkLang")), QStringLiteral("en"));
    EXPECT_EQ(tt::Defaults::stringList(QStringLiteral("AppleLanguages")), QStringList{QStringLiteral("en")});
    // Each further change asks for one more relaunch.
    PiedDePage::choisir(QStringLiteral("es"));
    EXPECT_EQ(bureau.relances, 2);
    EXPECT_EQ(tt::Defaults::stringValue(QStringLiteral("vkLang")), QStringLiteral("es"));
}

TEST(PiedDePage, VersionLineEndsWithTheApplicationVersion)
{
    const QString avant = QCoreApplication::applicationVersion();
    // An empty application version makes versionApp fall back to "0.1".
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(versionApp(), QStringLiteral("0.1"));
    EXPECT_TRUE(PiedDePage::ligneVersion().endsWith(QStringLiteral("TesmoraTemplate v0.1")));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4"));
    EXPECT_TRUE(PiedDePage::ligneVersion().endsWith(QStringLiteral("TesmoraTemplate v2.3.4")));
    // The original version is put back so later tests see it.
    QCoreApplication::setApplicationVersion(avant);
}
