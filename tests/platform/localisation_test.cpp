#include "platform/adresses.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "platform/workspace.h"

#include "support/temphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tt;

namespace {

class FakeWorkspace final : public IWorkspace {
public:
    int relaunches = 0;
    QString languageAtRelaunch;
    void relaunchSelf(std::function<void(bool)> done) override
    {
        ++relaunches;
        languageAtRelaunch = Defaults::stringValue(QStringLiteral("vkLang"));
        // Calls the completion at once with false, so anything AppLanguage::set does after the
        // relaunch request runs inside this call.
        done(false);
    }
    // The other workspace actions succeed without doing anything.
    bool openUrl(const QUrl&) override { return true; }
    bool reveal(const QString&) override { return true; }
};

} // namespace

TEST(Format, Directives)
{
    struct Case { QString format; QList<FormatArg> args; QString out; };
    // Widths are minimums: 123 in %02lld keeps three digits, and -5 already fills two places. %2$@
    // picks arguments by position and %% gives one percent sign. A lone trailing % stays as it is,
    // and a directive with no argument left becomes empty text. %d prints the lowest 64-bit value
    // whole, and 2.25 with %.1f gives 2.2.
    const QList<Case> cases = {
        {QStringLiteral("%@ patchs"), {QStringLiteral("12")}, QStringLiteral("12 patchs")},
        {QStringLiteral("%ld/%lld"), {3, qint64(40)}, QStringLiteral("3/40")},
        {QStringLiteral("%02lld:%02lld"), {qint64(5), qint64(7)}, QStringLiteral("05:07")},
        {QStringLiteral("%02lld"), {qint64(123)}, QStringLiteral("123")},
        {QStringLiteral("%02lld"), {qint64(-5)}, QStringLiteral("-5")},
        {QStringLiteral("100 %% fait"), {1}, QStringLiteral("100 % fait")},
        {QStringLiteral("%2$@ puis %1$@"), {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b puis a")},
        {QStringLiteral("%.1f s"), {2.25}, QStringLiteral("2.2 s")},
        // A real's sign stands before its zero filling; "+" and " " give a sign.
        {QStringLiteral("%05.1f|%+.1f|% .1f|%-6.1f|"), {-1.5, 2.0, 3.0, -4.0}, QStringLiteral("-01.5|+2.0| 3.0|-4.0  |")},
        {QStringLiteral("%d"), {qint64(-9223372036854775807LL - 1)}, QStringLiteral("-9223372036854775808")},
        {QStringLiteral("fin %"), {1}, QStringLiteral("fin %")},
        {QStringLiteral("%@ et %@"), {QStringLiteral("seul")}, QStringLiteral("seul et ")},
        {QString::fromUtf8("« %@ » …"), {QString::fromUtf8("Été")}, QString::fromUtf8("« Été » …")},
    };
    // The format is streamed with a failure so the report names the case.
    for (const Case& c : cases)
        EXPECT_EQ(formatPrintf(c.format, c.args), c.out) << c.format.toStdString();
}

TEST(Tr, MissingKeysShowTheFrenchTextAndPercentStaysWithoutArguments)
{
    // A key with no translation gives back its French source text. With no arguments the text is
    // not formatted, so a lone % survives; with arguments, the same directives as formatPrintf
    // apply, as 4 padded to 04.
    EXPECT_EQ(tr("Texte sans traduction"), QStringLiteral("Texte sans traduction"));
    EXPECT_EQ(tr("100 % des patchs"), QStringLiteral("100 % des patchs"));
    EXPECT_EQ(tr("%lld patchs sur %@", qint64(3), QStringLiteral("dix")), QStringLiteral("3 patchs sur dix"));
    EXPECT_EQ(tr("Durée : %02lld min", 4), QString::fromUtf8("Durée : 04 min"));
}

TEST(Language, IndexFollowsVkLang)
{
    // The language checks below read and write Defaults inside this home.
    test::TempHome home;
    // langueCodeEntier compares the code whole: a regional code is English there.
    struct Case { QVariant stored; int index; int indexEntier = index; };
    // langue maps vkLang to 0 for English, 1 for French and 2 for Spanish, and a regional code
    // such as fr-CA or es_MX counts as its language. Any other code, an empty text, a missing key
    // or a non-text value falls back to 0. indexEntier defaults to index, so only the regional
    // cases need a second value.
    const Case cases[] = {
        {QVariant(), 0}, {QStringLiteral("en"), 0}, {QStringLiteral("fr"), 1}, {QStringLiteral("fr-CA"), 1, 0},
        {QStringLiteral("fr_CA"), 1, 0}, {QStringLiteral("es"), 2}, {QStringLiteral("es_MX"), 2, 0}, {QStringLiteral("de"), 0},
        {QString(), 0}, {QVariant(1), 0},
    };
    for (const Case& c : cases) {
        // An invalid QVariant marks a case with no stored key, so the key is removed rather than
        // stored.
        if (c.stored.isValid())
            Defaults::setValue(QStringLiteral("vkLang"), c.stored);
        else
            Defaults::remove(QStringLiteral("vkLang"));
        EXPECT_EQ(VKApp::langue(), c.index) << c.stored.toString().toStdString();
        EXPECT_EQ(VKApp::langueCodeEntier(), c.indexEntier) << c.stored.toString().toStdString();
        // L picks among its three texts by the same index, English first, French second, Spanish
        // third.
        const QString expected = QStringList{QStringLiteral("Open"), QStringLiteral("Ouvrir"), QStringLiteral("Abrir")}.at(c.index);
        EXPECT_EQ(L(QStringLiteral("Open"), QStringLiteral("Ouvrir"), QStringLiteral("Abrir")), expected);
    }
}

TEST(Language, ApplyAtLaunchWritesEnglishOnlyWhenNothingWasChosen)
{
    test::TempHome home;
    // With no vkLang stored, applyAtLaunch writes en as the only entry of AppleLanguages and
    // records en as the launch code.
    AppLanguage::applyAtLaunch();
    EXPECT_EQ(Defaults::stringList(QStringLiteral("AppleLanguages")), QStringList{QStringLiteral("en")});
    EXPECT_EQ(AppLanguage::codeAtLaunch(), QStringLiteral("en"));

    // A second TempHome gives a fresh store. With a language already chosen there, applyAtLaunch
    // leaves AppleLanguages unwritten.
    test::TempHome chosen;
    Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("es"));
    AppLanguage::applyAtLaunch();
    EXPECT_FALSE(Defaults::contains(QStringLiteral("AppleLanguages")));
}

TEST(Language, SetWritesBothKeysThenRelaunchesUnlessUnchanged)
{
    test::TempHome home;
    FakeWorkspace ws;
    // The scope puts the fake in the registry, so AppLanguage::set relaunches through it.
    ScopedServices scope;
    scope.install<IWorkspace>(ws);

    AppLanguage::set(QStringLiteral("en")); // absent counts as "en": nothing happens
    EXPECT_EQ(ws.relaunches, 0);
    EXPECT_FALSE(Defaults::contains(QStringLiteral("vkLang")));

    // A real change stores vkLang and AppleLanguages, then asks for one relaunch.
    // languageAtRelaunch shows the new code was already stored when relaunchSelf ran.
    AppLanguage::set(QStringLiteral("fr"));
    EXPECT_EQ(ws.relaunches, 1);
    EXPECT_EQ(ws.languageAtRelaunch, QStringLiteral("fr"));
    EXPECT_EQ(Defaults::stringList(QStringLiteral("AppleLanguages")), QStringList{QStringLiteral("fr")});

    // Setting the language that is already stored does not relaunch again.
    AppLanguage::set(QStringLiteral("fr"));
    EXPECT_EQ(ws.relaunches, 1);
}

TEST(Language, DeckIsToldByTheBundleIdentifier)
{
    // Kept so the end of the test can check that both scopes left the identifier as they found it.
    const QString saved = VKApp::bundleIdentifier();
    {
        ScopedServices scope;
        // The identifier given here marks the deck build and gives the deck name.
        scope.set(ApplicationIdentity{QStringLiteral("com.brenvale.TesmoraDECK")});
        EXPECT_TRUE(VKApp::estDeck());
        EXPECT_EQ(VKApp::nom(), QStringLiteral("TesmoraDeck"));
        // A nested scope overrides the outer one while it lives: an empty identifier gives the
        // non-deck answers and the template name.
        ScopedServices inner;
        inner.set(ApplicationIdentity{QString()});
        EXPECT_FALSE(VKApp::estDeck());
        EXPECT_EQ(VKApp::nom(), QStringLiteral("TesmoraTemplate"));
    }
    EXPECT_EQ(VKApp::bundleIdentifier(), saved);
}

TEST(Language, TheRunningBundleAndItsInformation)
{
    test::TempHome home;
    // By default: the folder the executable runs from, and this build's values.
    {
        ScopedServices scope;
        // With no identity installed, the bundle is the executable's folder in canonical form. Its
        // information comes from QCoreApplication's name and version, and the version is used for
        // both version keys.
        scope.clear<ApplicationIdentity>();
        EXPECT_EQ(VKApp::bundlePath(), QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
        const QVariantMap info = VKApp::information();
        EXPECT_EQ(info.value(QStringLiteral("CFBundleName")).toString(), QCoreApplication::applicationName());
        EXPECT_EQ(info.value(QStringLiteral("CFBundleShortVersionString")).toString(), QCoreApplication::applicationVersion());
        EXPECT_EQ(info.value(QStringLiteral("CFBundleVersion")).toString(), QCoreApplication::applicationVersion());
        EXPECT_EQ(VKApp::informationTexte(QStringLiteral("CFBundleIdentifier")), ApplicationIdentity().bundleIdentifier);
    }
    // An installed identity: its links resolved, its values; "?" for a value that
    // is missing or not a text.
    const QString cible = home.home(QStringLiteral("Downloads/TesmoraTemplate.app"));
    QDir().mkpath(cible);
    QDir().mkpath(applicationsPath());
    const QString lien = applicationsPath(QStringLiteral("TesmoraTemplate.app"));
    // The Applications entry is a symbolic link to a folder in the home's Downloads; bundlePath
    // resolves it to the target's canonical path.
    ASSERT_TRUE(QFile::link(cible, lien));
    ScopedServices scope;
    scope.set(ApplicationIdentity{QStringLiteral("com.brenvale.tesmoratemplate"), lien,
                                  QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("TesmoraTemplate")},
                                              {QStringLiteral("CFBundleVersion"), 42}}});
    EXPECT_EQ(VKApp::bundlePath(), QFileInfo(cible).canonicalFilePath());
    EXPECT_EQ(VKApp::informationTexte(QStringLiteral("CFBundleName")), QStringLiteral("TesmoraTemplate"));
    // CFBundleVersion holds the integer 42, not a text, so informationTexte gives ?. A key absent
    // from the map gives ? as well.
    EXPECT_EQ(VKApp::informationTexte(QStringLiteral("CFBundleVersion")), QStringLiteral("?"));
    EXPECT_EQ(VKApp::informationTexte(QStringLiteral("CFBundleShortVersionString")), QStringLiteral("?"));
    // A bundle that does not exist is taken as given.
    ScopedServices absent;
    absent.set(ApplicationIdentity{QString(), home.home(QStringLiteral("x/../Absent.app")), {}});
    // The x/.. step is folded away, but the path is otherwise kept even though nothing exists
    // there.
    EXPECT_EQ(VKApp::bundlePath(), home.home(QStringLiteral("Absent.app")));
}

TEST(Adresses, UserDefaultsTakeThePlaceOfTheBuiltInValues)
{
    test::TempHome home;
    // With nothing stored, each accessor gives its built-in address.
    EXPECT_EQ(Adresses::support(), QStringLiteral("support@brenvale.com"));
    EXPECT_EQ(Adresses::appStoreLogic(), Adresses::kAppStoreLogicParDefaut);
    EXPECT_EQ(Adresses::manuelKontakt(), Adresses::kManuelKontaktParDefaut);
    EXPECT_EQ(Adresses::telechargement(), QStringLiteral("https://brenvale.com/download/template"));
    EXPECT_EQ(Adresses::misesAJour(), Adresses::misesAJourParDefaut());
    // A stored value replaces the built-in one once its surrounding whitespace is trimmed.
    Defaults::setValue(Adresses::kCleMisesAJour, QStringLiteral(" https://maj.exemple.org/updates.json "));
    EXPECT_EQ(Adresses::misesAJour(), QStringLiteral("https://maj.exemple.org/updates.json"));
    Defaults::setValue(Adresses::kCleSupport, QStringLiteral("  aide@exemple.org\t"));
    // A value that is blank once trimmed counts as unset, so the built-in value is used.
    Defaults::setValue(Adresses::kCleAppStoreLogic, QStringLiteral(" "));
    EXPECT_EQ(Adresses::support(), QStringLiteral("aide@exemple.org"));
    EXPECT_EQ(Adresses::appStoreLogic(), Adresses::kAppStoreLogicParDefaut);
    // The FAQ and the web domain the help bar names.
    EXPECT_EQ(Adresses::faq(), QStringLiteral("https://brenvale.com/faq"));
    EXPECT_EQ(Adresses::domaine(), QStringLiteral("brenvale.com"));
    Defaults::setValue(Adresses::kCleFAQ, QStringLiteral(" https://exemple.org/faq "));
    // An empty stored text likewise leaves the built-in domain in place.
    Defaults::setValue(Adresses::kCleDomaine, QString());
    EXPECT_EQ(Adresses::faq(), QStringLiteral("https://exemple.org/faq"));
    EXPECT_EQ(Adresses::domaine(), QStringLiteral("brenvale.com"));

    // In these cases url gives a valid QUrl for texts with a scheme, custom schemes included. It
    // gives an invalid one for plain words, a relative path, a bad percent escape and an empty
    // text.
    const QList<std::pair<QString, bool>> urls = {
        {QStringLiteral("https://brenvale.com/liens/x"), true},
        {QStringLiteral("macappstore://apps.apple.com/app/id1"), true},
        {QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"), true},
        {QStringLiteral("pas une adresse"), false},
        {QStringLiteral("/chemin/relatif"), false},
        {QStringLiteral("https://exemple.org/%zz"), false},
        {QString(), false},
    };
    for (const auto& [texte, valide] : urls)
        EXPECT_EQ(Adresses::url(texte).isValid(), valide) << texte.toStdString();
}
