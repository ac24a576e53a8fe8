/*
 * Tests the update check: how two dotted version strings compare, the once-a-day gate on asking
 * the feed, how the JSON feed is read, and what each answer to the offer does. Each test installs
 * a virtual clock, the recording workspace and the recording HTTP client in a ScopedServices, sets
 * the running version to 1.9 and stores a made-up https feed address that the local client routes
 * to the local server. Most checks go through verifier, which starts a check and waits for enCours
 * to turn false. Scripted dialog answers must therefore be set before it is called, because the
 * offer is answered during that wait.
 */
#include "support/misesajour.h"

#include "platform/adresses.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/registry.h"
#include "support/scripteddialogs.h"
#include "support/serveurhttp.h"
#include "support/temphome.h"
#include "supportlib/lancement.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace tt;

namespace {

// kFlux is the address stored in the settings; kChemin is the key the local server answers under
// for that same host and path, so servir must use it.
const QString kFlux = QStringLiteral("https://maj.exemple.test/updates.json");
const QString kChemin = QStringLiteral("/maj.exemple.test/updates.json");
// The page the Download button is expected to open whenever the feed's own link is refused.
const QUrl kLienParDefaut(QStringLiteral("https://brenvale.com/download/template"));

QByteArray flux(const QJsonObject& modele)
{
    // The model sits under "template", beside an unrelated "autre" key, so every served feed also
    // shows that other keys are ignored.
    return QJsonDocument(QJsonObject{{QStringLiteral("template"), modele}, {QStringLiteral("autre"), 1}}).toJson();
}

// The running application 1.9, the feed's address a made-up https host that the
// local client sends to the server on 127.0.0.1, the clock virtual.
class MisesAJourTest : public ::testing::Test {
protected:
    MisesAJourTest()
    {
        // Services go in before the identity and the settings are set, and the scope removes them
        // when the fixture ends.
        scope.install<IClock>(horloge);
        scope.install<IWorkspace>(bureau);
        scope.install<IHttpClient>(client);
        versionCourante(QStringLiteral("1.9"));
        Defaults::setValue(Adresses::kCleMisesAJour, kFlux);
    }
    // Stops any worker still running, so none outlives the clock, the client and the server it
    // uses.
    ~MisesAJourTest() override { MisesAJour::arreter(); }

    // Takes an optional QVariant so a test can leave the version out or give it as a non-text
    // value such as 3.
    void versionCourante(const std::optional<QVariant>& version)
    {
        QVariantMap info{{QStringLiteral("CFBundleName"), QStringLiteral("TesmoraTemplate")}};
        if (version)
            info.insert(QStringLiteral("CFBundleShortVersionString"), *version);
        // emplace drops the previous identity scope before setting the new one; the bundle path is
        // empty here.
        identite.emplace();
        identite->set(ApplicationIdentity{QStringLiteral("com.brenvale.tesmoratemplate"), {}, info});
    }

    // Replaces the answer for the feed path, so a later call overrides what an earlier case
    // served.
    void servir(const QByteArray& corps, int status = 200) { serveur.repondre(kChemin, status, corps); }

    // Runs a check to its end (the offer, when there is one, answered).
    void verifier(bool forcer = true)
    {
        MisesAJour::verifierMisesAJour(forcer);
        // qWaitFor keeps processing events while it waits, for at most 20 s.
        ASSERT_TRUE(QTest::qWaitFor([] { return !MisesAJour::enCours(); }, 20000));
    }

    test::TempHome home;
    VirtualClock horloge;
    test::BureauLancement bureau;
    test::ScriptedDialogs dialogues;
    test::ServeurHttp serveur;
    // Built from serveur, so serveur must be declared before it.
    test::ClientEnregistreur client{serveur};
    // Declared after everything it installs, so it is destroyed first and no service points at a
    // member already gone.
    ScopedServices scope;
    std::optional<ScopedServices> identite;
};

} // namespace

// plusRecente(a, b) is true only when a is strictly newer. The table shows that pieces compare as
// numbers, not text: "1.10" beats "1.9" and "01.2" loses to "1.10". Missing pieces count as equal,
// so "2.0" ties "2". A piece far beyond 64 bits, such as "1.999…9", still beats "1.9". "", "-1"
// and "2b" never come out newer than "0".
TEST(MisesAJourVersions, NewerComparesDottedDecimalPieces)
{
    struct Cas {
        const char* a;
        const char* b;
        bool plusRecente;
    };
    const Cas cas[] = {
        {"1.10", "1.9", true},   {"1.9", "1.10", false},   {"2.0", "2", false},   {"2", "2.0", false},
        {"1.2.1", "1.2", true},  {"1.2", "1.2.1", false},  {"1..2", "1.2", false}, {"1..2", "1.1", true},
        {"2b", "0", false},      {"1", "2b", true},        {"1.2", "1.2", false}, {"0.1", "0", true},
        {"1.0.0.1", "1", true},  {"1.99999999999999999999999", "1.9", true},      {"01.2", "1.10", false},
        {"", "0", false},        {"-1", "0", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(MisesAJour::plusRecente(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.plusRecente) << c.a << " / " << c.b;
}

// The gate: at most one check a day, the date stored before the request (even
// when it fails), a date in the future holding the check, forcer passing it; no
// address or one that is not https asks nothing.
TEST_F(MisesAJourTest, TheDailyGateDecidesWhetherTheFeedIsAsked)
{
    // The feed names the running version itself, so no alert appears and only the request count
    // matters.
    servir(flux({{QStringLiteral("version"), QStringLiteral("1.9")}}));
    // The virtual clock is not advanced in this test, so every stored date must equal this
    // instant.
    const QDateTime maintenant = horloge.now();
    struct Cas {
        const char* nom;
        std::optional<QVariant> derniere;
        bool forcer;
        bool requete;
    };
    // The boundary is exactly one day: 86399 s ago holds the check and 86400 s ago lets it
    // through. A future date holds it unless forced, and a stored ISO text is not read as a date,
    // so the feed is asked.
    const QList<Cas> cas{
        {"aucune", std::nullopt, false, true},
        {"il y a 86399 s", maintenant.addSecs(-86399), false, false},
        {"il y a 86400 s", maintenant.addSecs(-86400), false, true},
        {"il y a 3 jours", maintenant.addDays(-3), false, true},
        {"dans le futur", maintenant.addSecs(3600), false, false},
        {"dans le futur, forcée", maintenant.addSecs(3600), true, true},
        {"il y a 10 s, forcée", maintenant.addSecs(-10), true, true},
        {"un texte", QVariant(maintenant.addSecs(-10).toString(Qt::ISODate)), false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.derniere)
            Defaults::setValue(MisesAJour::kMaj, *c.derniere);
        else
            Defaults::remove(MisesAJour::kMaj);
        // The client's list grows across cases, so each case counts only the requests it added.
        const qsizetype avant = client.requetes().size();
        verifier(c.forcer);
        EXPECT_EQ(client.requetes().size() - avant, c.requete ? 1 : 0);
        // When asked, the date becomes now; when held, the stored value stays exactly as it was,
        // including a future date.
        if (c.requete)
            EXPECT_EQ(Defaults::dateValue(MisesAJour::kMaj), maintenant);
        else
            EXPECT_EQ(Defaults::value(MisesAJour::kMaj), *c.derniere);
    }
    EXPECT_TRUE(dialogues.alerts.isEmpty());

    // A failed request counts as the day's check.
    Defaults::remove(MisesAJour::kMaj);
    // raccroche makes the server drop the connection, which the client reports as TransportError;
    // the date is still expected to be written.
    serveur.repondre(kChemin, test::ServeurHttp::Reponse{200, {}, {}, test::ServeurHttp::Reponse::Genre::raccroche});
    const qsizetype avant = client.requetes().size();
    verifier(false);
    EXPECT_EQ(client.requetes().size() - avant, 1);
    EXPECT_EQ(client.issues().last(), HttpResponse::Outcome::TransportError);
    EXPECT_EQ(Defaults::dateValue(MisesAJour::kMaj), maintenant);

    // No address, or not an https one: nothing asked, nothing written.
    QStringList adresses{QStringLiteral("http://maj.exemple.test/updates.json"), QStringLiteral("ftp://maj.exemple.test/updates.json"),
                         QStringLiteral("https:///updates.json")};
    // A blank setting joins the list only when there is no built-in default address, since
    // otherwise that default might be asked instead.
    if (Adresses::misesAJourParDefaut().isEmpty())
        adresses << QStringLiteral("  ");
    for (const QString& adresse : adresses) {
        SCOPED_TRACE(adresse.toStdString());
        Defaults::setValue(Adresses::kCleMisesAJour, adresse);
        Defaults::remove(MisesAJour::kMaj);
        const qsizetype n = client.requetes().size();
        // Called directly rather than through verifier: no worker may start, so enCours must
        // already be false on return.
        MisesAJour::verifierMisesAJour(true);
        EXPECT_FALSE(MisesAJour::enCours());
        EXPECT_EQ(client.requetes().size(), n);
        EXPECT_FALSE(Defaults::contains(MisesAJour::kMaj));
    }
}

// The request asks a 10-second time-out, no cached answer and a body cap of its
// own; a newer version is offered with its notes, in the alert's fixed name.
TEST_F(MisesAJourTest, ANewerVersionIsOfferedAndTheRequestIsBounded)
{
    // 1.10 is newer than 1.9 because 10 > 9 compared as numbers.
    servir(flux({{QStringLiteral("version"), QStringLiteral("1.10")},
                 {QStringLiteral("notes"), QStringLiteral("Corrections et nouveautés.")},
                 {QStringLiteral("url"), QStringLiteral("https://brenvale.com/dl/TesmoraTemplate-1.10.dmg")}}));
    // Answer 0 is the first button, Download.
    dialogues.alertAnswers = {0};
    verifier(false);

    ASSERT_EQ(client.requetes().size(), 1);
    const HttpRequest r = client.requetes().first();
    EXPECT_EQ(r.url, QUrl(kFlux));
    EXPECT_EQ(r.timeout, std::chrono::milliseconds(10000));
    // A 64 KiB cap, which the 70 KiB notes in the next test exceed.
    EXPECT_EQ(r.maxBodyBytes, 64 * 1024);
    EXPECT_TRUE(r.headers.contains(std::pair(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"))));
    ASSERT_EQ(serveur.requetes().size(), 1);
    // The header is also seen by the server, under its lower-cased name, so it really goes out on
    // the wire.
    EXPECT_EQ(serveur.requetes().first().entetes.value("cache-control"), QByteArrayLiteral("no-cache"));

    ASSERT_EQ(dialogues.alerts.size(), 1);
    const AlertRequest& a = dialogues.alerts.first();
    EXPECT_EQ(a.message, QStringLiteral("TesmoraTemplate 1.10 is available"));
    EXPECT_EQ(a.informativeText, QStringLiteral("Corrections et nouveautés."));
    EXPECT_EQ(a.buttons, (QStringList{QStringLiteral("Download"), QStringLiteral("Later"), QStringLiteral("Skip this version")}));
    EXPECT_EQ(a.style, AlertRequest::Style::Informational);
    // Only the activation is journaled; the Download link goes through openUrl, which this
    // workspace records in urls.
    EXPECT_EQ(bureau.journal, QStringList{QStringLiteral("activate")});
    EXPECT_EQ(bureau.urls, QList<QUrl>{QUrl(QStringLiteral("https://brenvale.com/dl/TesmoraTemplate-1.10.dmg"))});
    // Download stores no skipped version.
    EXPECT_FALSE(Defaults::contains(MisesAJour::kIgnoree));
}

// Whatever is not the feed, or names no usable version, offers nothing.
TEST_F(MisesAJourTest, WhatIsNotTheFeedOffersNothing)
{
    // 70 KiB of notes goes past the 64 KiB cap. This is the last case, so issues().last() below
    // refers to it.
    QByteArray tropLong = flux({{QStringLiteral("version"), QStringLiteral("9.0")},
                                {QStringLiteral("notes"), QString(70 * 1024, u'x')}});
    struct Cas {
        const char* nom;
        QByteArray corps;
        int status;
    };
    // "1.9.0" equals the running 1.9 and is not offered; a version given as a number is not read;
    // a 503 answer offers nothing even though it has a body.
    const QList<Cas> cas{
        {"version en nombre", flux({{QStringLiteral("version"), 2.1}}), 200},
        {"pas du JSON", QByteArrayLiteral("version=2.0"), 200},
        {"racine tableau", QByteArrayLiteral("[{\"template\":{\"version\":\"2.0\"}}]"), 200},
        {"sans template", QByteArrayLiteral("{\"autre\":{\"version\":\"2.0\"}}"), 200},
        {"template texte", QByteArrayLiteral("{\"template\":\"2.0\"}"), 200},
        {"sans version", flux({{QStringLiteral("notes"), QStringLiteral("n")}}), 200},
        {"page d'erreur", QByteArrayLiteral("<html><body><h1>503 Service Unavailable</h1></body></html>"), 503},
        {"vide", QByteArray(), 200},
        {"version égale", flux({{QStringLiteral("version"), QStringLiteral("1.9.0")}}), 200},
        {"plus long que le plafond", tropLong, 200},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        servir(c.corps, c.status);
        verifier();
        EXPECT_TRUE(dialogues.alerts.isEmpty());
    }
    EXPECT_EQ(client.issues().last(), HttpResponse::Outcome::TooLarge);
    EXPECT_TRUE(bureau.urls.isEmpty());
    // The same feed within the cap is offered: the cap alone held it back.
    ASSERT_TRUE(MisesAJour::lireFlux(tropLong, QStringLiteral("1.9")).has_value());
}

// Skip stores the exact version, which is never offered again while a newer one
// is; Later stores nothing and opens nothing.
TEST_F(MisesAJourTest, SkipRemembersTheVersionAndLaterDoesNot)
{
    servir(flux({{QStringLiteral("version"), QStringLiteral("1.10")}}));
    // Answer 1 is Later and answer 2 is Skip.
    dialogues.alertAnswers = {1};
    verifier();
    EXPECT_EQ(dialogues.alerts.size(), 1);
    EXPECT_FALSE(Defaults::contains(MisesAJour::kIgnoree));
    EXPECT_TRUE(bureau.urls.isEmpty());

    dialogues.alertAnswers = {2};
    verifier();
    EXPECT_EQ(dialogues.alerts.size(), 2);
    EXPECT_EQ(Defaults::stringValue(MisesAJour::kIgnoree), QStringLiteral("1.10"));
    EXPECT_TRUE(bureau.urls.isEmpty());

    // The skipped 1.10 is served again and no alert is added.
    verifier();
    EXPECT_EQ(dialogues.alerts.size(), 2);

    // 1.10.1 differs from the stored skip, so it is offered again.
    servir(flux({{QStringLiteral("version"), QStringLiteral("1.10.1")}}));
    dialogues.alertAnswers = {1};
    verifier();
    ASSERT_EQ(dialogues.alerts.size(), 3);
    EXPECT_EQ(dialogues.alerts.last().message, QStringLiteral("TesmoraTemplate 1.10.1 is available"));
}

// The texts follow "vkLang" compared whole; the notes come from "notes_" and the
// raw code, else "notes", else nothing.
TEST_F(MisesAJourTest, TextsAndNotesFollowTheLanguageSetting)
{
    struct Cas {
        std::optional<QString> vkLang;
        bool notesLangue;
        QString message;
        QStringList boutons;
        QString notes;
    };
    const QStringList anglais{QStringLiteral("Download"), QStringLiteral("Later"), QStringLiteral("Skip this version")};
    const QString enAnglais = QStringLiteral("TesmoraTemplate 1.10 is available");
    // "de" has no translated texts, yet its notes_de entry is still used. "fr_CA" does not match
    // "fr", so it gets English texts and plain "notes". No setting at all picks notes_en.
    const QList<Cas> cas{
        {QStringLiteral("de"), true, enAnglais, anglais, QStringLiteral("Fehlerbehebungen")},
        {QStringLiteral("de"), false, enAnglais, anglais, QStringLiteral("Corrections")},
        {QStringLiteral("fr"), true, QStringLiteral("TesmoraTemplate 1.10 est disponible"),
         {QStringLiteral("Télécharger"), QStringLiteral("Plus tard"), QStringLiteral("Ignorer cette version")}, QStringLiteral("Corrections (fr)")},
        {QStringLiteral("es"), true, QStringLiteral("TesmoraTemplate 1.10 está disponible"),
         {QStringLiteral("Descargar"), QStringLiteral("Más tarde"), QStringLiteral("Omitir esta versión")}, QStringLiteral("Correcciones")},
        {std::nullopt, true, enAnglais, anglais, QStringLiteral("Fixes")},
        {QStringLiteral("fr_CA"), true, enAnglais, anglais, QStringLiteral("Corrections")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vkLang.value_or(QStringLiteral("(none)")).toStdString());
        if (c.vkLang)
            Defaults::setValue(QStringLiteral("vkLang"), *c.vkLang);
        else
            Defaults::remove(QStringLiteral("vkLang"));
        QJsonObject m{{QStringLiteral("version"), QStringLiteral("1.10")}, {QStringLiteral("notes"), QStringLiteral("Corrections")}};
        if (c.notesLangue) {
            m.insert(QStringLiteral("notes_de"), QStringLiteral("Fehlerbehebungen"));
            m.insert(QStringLiteral("notes_fr"), QStringLiteral("Corrections (fr)"));
            m.insert(QStringLiteral("notes_es"), QStringLiteral("Correcciones"));
            m.insert(QStringLiteral("notes_en"), QStringLiteral("Fixes"));
        }
        servir(flux(m));
        // Alerts are cleared so each case sees only its own.
        dialogues.alerts.clear();
        dialogues.alertAnswers = {1};
        verifier();
        ASSERT_EQ(dialogues.alerts.size(), 1);
        EXPECT_EQ(dialogues.alerts.first().message, c.message);
        EXPECT_EQ(dialogues.alerts.first().buttons, c.boutons);
        EXPECT_EQ(dialogues.alerts.first().informativeText, c.notes);
    }
    // Neither notes entry: empty notes; a notes entry that is not a text counts as none.
    EXPECT_EQ(MisesAJour::lireFlux(flux({{QStringLiteral("version"), QStringLiteral("2")}, {QStringLiteral("notes"), 3}}), QStringLiteral("1"))->notes,
              QString());
    // An unknown key comes back unchanged.
    EXPECT_EQ(MisesAJour::t(QStringLiteral("inconnue")), QStringLiteral("inconnue"));
}

// Download opens the feed's link only when it is an https address with a host;
// anything else opens the maker's download page.
TEST_F(MisesAJourTest, OnlyAnHttpsLinkFromTheFeedIsOpened)
{
    // Another scheme, an https address without a host, a non-text value or no value at all all
    // fall back to the maker's page.
    const QList<std::pair<QJsonValue, QUrl>> cas{
        {QStringLiteral("javascript:alert(1)"), kLienParDefaut},
        {QStringLiteral("http://brenvale.com/dl/x.dmg"), kLienParDefaut},
        {QStringLiteral("file:///Applications/Calculator.app"), kLienParDefaut},
        {QStringLiteral("pas une adresse"), kLienParDefaut},
        {QStringLiteral("https:///sans-hote"), kLienParDefaut},
        {QJsonValue(42), kLienParDefaut},
        {QJsonValue(), kLienParDefaut},
        {QStringLiteral("https://brenvale.com/dl/x.dmg"), QUrl(QStringLiteral("https://brenvale.com/dl/x.dmg"))},
    };
    for (const auto& [url, attendu] : cas) {
        SCOPED_TRACE(url.toVariant().toString().toStdString());
        QJsonObject m{{QStringLiteral("version"), QStringLiteral("2.0")}};
        // A null QJsonValue stands for a feed with no "url" entry at all.
        if (!url.isNull())
            m.insert(QStringLiteral("url"), url);
        servir(flux(m));
        bureau.urls.clear();
        dialogues.alertAnswers = {0};
        verifier();
        EXPECT_EQ(bureau.urls, QList<QUrl>{attendu});
    }
}

// A running version missing from the bundle, or not a text, counts as "0".
TEST_F(MisesAJourTest, AMissingRunningVersionCountsAsZero)
{
    versionCourante(std::nullopt);
    // With no version in the bundle, "0" is used, so even 0.0.1 is newer and gets offered.
    EXPECT_EQ(MisesAJour::versionActuelle(), QStringLiteral("0"));
    servir(flux({{QStringLiteral("version"), QStringLiteral("0.0.1")}}));
    verifier();
    ASSERT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(dialogues.alerts.first().message, QStringLiteral("TesmoraTemplate 0.0.1 is available"));

    // An integer version also counts as "0"; a feed at "0" is not newer, so the alert count stays
    // at 1.
    versionCourante(QVariant(3));
    EXPECT_EQ(MisesAJour::versionActuelle(), QStringLiteral("0"));
    servir(flux({{QStringLiteral("version"), QStringLiteral("0")}}));
    verifier();
    EXPECT_EQ(dialogues.alerts.size(), 1);
}

// The launch never waits for the answer: the check returns while a silent server
// holds the request, and its worker ends at once, the request cancelled, when its
// owner lets it go (the application quitting).
TEST_F(MisesAJourTest, TheCheckNeverHoldsTheLaunchAndEndsWithItsOwner)
{
    test::ServeurHttp::Reponse silence;
    // silence makes the server hold the request without ever answering.
    silence.genre = test::ServeurHttp::Reponse::Genre::silence;
    serveur.repondre(kChemin, silence);
    // Called directly: it returns while the request is still pending.
    MisesAJour::verifierMisesAJour(false);
    EXPECT_TRUE(MisesAJour::enCours());
    EXPECT_TRUE(client.issues().isEmpty());
    // Waits until the server holds the request, so arreter cancels a request already in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serveur.requetes().isEmpty(); }, 5000));

    MisesAJour::arreter();
    EXPECT_FALSE(MisesAJour::enCours());
    // arreter returns only once the worker has ended, so the Cancelled outcome is already
    // recorded.
    EXPECT_EQ(client.issues(), QList<HttpResponse::Outcome>{HttpResponse::Outcome::Cancelled});
    // Lets any queued result be delivered; none may reach the dialogs.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogues.alerts.isEmpty());
}
