/*
 * Tests the once-per-launch check that Logic Pro's menu titles are in a language the tool can
 * read, run against a simulated desktop and Logic. Each test resets the static already-checked
 * flag, builds a SimDesktop and a SimLogic, may rename the menu bar, then calls verifier. It then
 * inspects the alerts captured by ScriptedDialogs and the URLs the desktop was asked to open. The
 * flag is what makes later calls read nothing, so tests that loop clear it at the top of each
 * pass. The folding helper and the language-request mail builder are tested directly, without a
 * desktop.
 */
#include "automation/languelogic.h"

#include "platform/adresses.h"
#include "platform/defaults.h"
#include "simdesktop/simdesktop.h"
#include "simdesktop/simlogic.h"
#include "support/scripteddialogs.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

using tt::sim::El;
using tt::sim::SimLogic;

namespace {

// Each test starts as a fresh launch, with its own alert.
class LangueLogicTest : public ::testing::Test {
protected:
    // The verified flag is static and outlives a test, so it is cleared on both sides; otherwise a
    // test running after one that checked would see verifier return at once without reading the
    // menus.
    void SetUp() override { LangueLogic::setDejaVerifiee(false); }
    void TearDown() override { LangueLogic::setDejaVerifiee(false); }

    // Logic's menu bar as the system gives it: the Apple menu first, then the
    // application menu and the File menu third.
    static void menusEn(SimLogic& logic, const QStringList& titres)
    {
        const tt::sim::NodePtr barre = logic.menuBar();
        const tt::sim::NodePtr pomme = El(QStringLiteral("AXMenuBarItem")).title(QStringLiteral("Apple"));
        pomme->parent = barre;
        barre->children.prepend(pomme);
        // After the prepend the File menu sits at index 2, so title i lands on child i + 2; the
        // bound on the bar's size stops extra titles from indexing past the last menu.
        for (qsizetype i = 0; i < titres.size() && i + 2 < barre->children.size(); ++i)
            barre->children.at(i + 2)->set(tt::ax::Title, titres.at(i));
    }

    static QString valeur(const QUrl& url, const QString& cle)
    {
        // FullyDecoded turns percent escapes back into characters, so assertions compare plain
        // text such as « Datei » rather than its encoded form.
        return QUrlQuery(url).queryItemValue(cle, QUrl::FullyDecoded);
    }

    tt::test::TempHome home;
    // Answers every alert with the scripted button and keeps what it was shown.
    tt::test::ScriptedDialogs dialogues;
};

} // namespace

TEST_F(LangueLogicTest, SupportedLanguagesPassOnceAndThenNoMoreReads)
{
    // Each pass uses a fresh desktop and clears the flag, so French, English and Spanish are each
    // checked from scratch.
    for (const SimLogic::Language langue : {SimLogic::Language::French, SimLogic::Language::English, SimLogic::Language::Spanish}) {
        LangueLogic::setDejaVerifiee(false);
        tt::sim::SimDesktop desk;
        SimLogic logic(desk, {.language = langue});
        // A supported language passes silently: the flag is set and no alert is shown.
        LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
        EXPECT_TRUE(LangueLogic::dejaVerifiee());
        EXPECT_TRUE(dialogues.alerts.isEmpty());

        // The second run reads nothing: an unresponsive Logic costs no time.
        logic.app().unresponsive = true;
        // An unresponsive Logic would make any accessibility read wait out its time-out, so an
        // unchanged slept time proves the second call returns on the flag alone.
        const qint64 avant = desk.clock().sleptMs();
        LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
        EXPECT_EQ(desk.clock().sleptMs(), avant);
        // The app's messaging time-out is still 1.0 after both calls.
        EXPECT_DOUBLE_EQ(logic.app().messagingTimeout, 1.0);
    }
}

TEST_F(LangueLogicTest, UnknownLanguageShowsTheAlertOnceAndTheRequestOpensAMail)
{
    // vkLang picks the language of the alert's own texts: fr here, so the French strings are
    // expected below.
    tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
    // The mail goes to the address stored under this key, which is why the mailto path below
    // equals it.
    tt::Defaults::setValue(tt::Adresses::kCleSupport, QStringLiteral("langues@exemple.org"));
    tt::sim::SimDesktop desk;
    SimLogic logic(desk, {.language = SimLogic::Language::English});
    // German titles from the File menu onward; Datei is the title named in the mail subject and
    // quoted in the body.
    menusEn(logic, {QStringLiteral("Datei"), QStringLiteral("Spur"), QStringLiteral("Darstellung"), QStringLiteral("Fenster")});
    // Index 1 answers with the second button, Demander ma langue, which is the one that opens the
    // mail.
    dialogues.alertAnswers = {1};

    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    // ASSERT rather than EXPECT, because first() on an empty list would be invalid.
    ASSERT_EQ(dialogues.alerts.size(), 1);
    const tt::AlertRequest& a = dialogues.alerts.first();
    EXPECT_EQ(a.message, QStringLiteral("Logic Pro est dans une langue que TesmoraTemplate ne lit pas encore"));
    EXPECT_TRUE(a.informativeText.startsWith(QStringLiteral("TesmoraTemplate fonctionne avec Logic Pro")));
    EXPECT_TRUE(a.informativeText.contains(QStringLiteral("Réglages Système › Général › Langue et région › Applications › +")));
    EXPECT_TRUE(a.informativeText.contains(QStringLiteral("relancez Logic.\n\nVous voulez TesmoraTemplate dans votre langue ?")));
    EXPECT_EQ(a.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Demander ma langue")}));

    // The request button leads to exactly one opened URL, a mailto built from the support address
    // and the unknown title.
    ASSERT_EQ(desk.openedUrls().size(), 1);
    const QUrl url = desk.openedUrls().first();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("langues@exemple.org"));
    // The subject ends with the language's own name, looked up from Datei, and then the app name
    // in parentheses.
    EXPECT_TRUE(valeur(url, QStringLiteral("subject")).endsWith(QStringLiteral(": Deutsch (TesmoraTemplate)")));
    const QString corps = valeur(url, QStringLiteral("body"));
    // The body carries the Logic version the simulation reports and ends with the raw File menu
    // title in guillemets.
    EXPECT_TRUE(corps.contains(QStringLiteral(" · Logic Pro 11.1 · ")));
    EXPECT_TRUE(corps.endsWith(QStringLiteral(" · menu « Datei »\n")));

    // Once per launch, whatever the language found.
    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    // Still one alert and one URL: the first call set the flag even though the language was
    // unknown.
    EXPECT_EQ(dialogues.alerts.size(), 1);
    EXPECT_EQ(desk.openedUrls().size(), 1);
}

TEST_F(LangueLogicTest, OkDoesNothingMoreAndTheTextsFollowTheInterfaceLanguage)
{
    struct Cas {
        const char* vkLang;
        const char* message;
        const char* bouton;
    };
    // es gets the Spanish texts; de, fr_CA and en all get the English ones, so a regional French
    // code does not select the French texts.
    const Cas cas[] = {
        {"es", "Logic Pro está en un idioma que TesmoraTemplate aún no lee", "Solicitar mi idioma"},
        {"en", "Logic Pro is in a language TesmoraTemplate doesn't read yet", "Request my language"},
        {"de", "Logic Pro is in a language TesmoraTemplate doesn't read yet", "Request my language"},
        {"fr_CA", "Logic Pro is in a language TesmoraTemplate doesn't read yet", "Request my language"},
    };
    for (const Cas& c : cas) {
        // Captured alerts persist across passes in the fixture, so they are cleared together with
        // the flag.
        LangueLogic::setDejaVerifiee(false);
        dialogues.alerts.clear();
        tt::Defaults::setValue(QStringLiteral("vkLang"), QString::fromUtf8(c.vkLang));
        tt::sim::SimDesktop desk;
        SimLogic logic(desk, {.language = SimLogic::Language::French});
        // Greek titles are not among the readable languages, so every pass must raise the alert
        // whatever the interface language.
        menusEn(logic, {QStringLiteral("Αρχείο"), QStringLiteral("Κομμάτι"), QStringLiteral("Προβολή"), QStringLiteral("Παράθυρο")});
        LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
        ASSERT_EQ(dialogues.alerts.size(), 1) << c.vkLang;
        EXPECT_EQ(dialogues.alerts.first().message, QString::fromUtf8(c.message));
        // value(1) yields an empty string when there are fewer than two buttons, so a missing
        // request button fails the comparison instead of crashing.
        EXPECT_EQ(dialogues.alerts.first().buttons.value(1), QString::fromUtf8(c.bouton));
        // No %@ placeholder may be left unfilled in any language's informative text.
        EXPECT_FALSE(dialogues.alerts.first().informativeText.contains(QStringLiteral("%@")));
        // No scripted answer picks the request button, and no URL is opened.
        EXPECT_TRUE(desk.openedUrls().isEmpty());
    }
}

TEST_F(LangueLogicTest, NothingIsDecidedWhileLogicIsAbsentOrStillStarting)
{
    {
        tt::sim::SimDesktop desk;
        // With no Logic running there is nothing to read, and the flag stays clear so a later call
        // can still check.
        LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
        EXPECT_FALSE(LangueLogic::dejaVerifiee());
    }
    tt::sim::SimDesktop desk;
    SimLogic logic(desk, {.language = SimLogic::Language::English});
    const tt::sim::NodePtr barre = logic.menuBar();
    // The full list is kept so the bar can be cut down and then restored, mimicking Logic still
    // building its menus.
    const QList<tt::sim::NodePtr> tous = barre->children;
    // Only two menus so far.
    barre->children = tous.mid(0, 2);
    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    EXPECT_FALSE(LangueLogic::dejaVerifiee());
    // Four menus, one of them untitled: still not enough titles.
    barre->children = tous.mid(0, 4);
    // An empty title counts as missing, so four menus with one blank still fall short.
    barre->children.at(3)->set(tt::ax::Title, QString());
    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    EXPECT_FALSE(LangueLogic::dejaVerifiee());
    // Logic has started: the next run checks.
    barre->children = tous;
    // Restores the title blanked above, so the whole English bar is back.
    barre->children.at(3)->set(tt::ax::Title, QStringLiteral("View"));
    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    EXPECT_TRUE(LangueLogic::dejaVerifiee());
    // English is supported, so the completed check raises no alert.
    EXPECT_TRUE(dialogues.alerts.isEmpty());
}

TEST_F(LangueLogicTest, TheFirstLogicOfTheSystemListIsExamined)
{
    tt::sim::SimDesktop desk;
    // The mobile Logic comes first in the list and is in German.
    tt::sim::SimApp& mobile = desk.addApp(QStringLiteral("com.apple.mobilelogic"), QStringLiteral("Logic Pro"));
    tt::sim::NodePtr barre = mobile.element->add(El(QStringLiteral("AXMenuBar")));
    for (const char* t : {"Apple", "Logic Pro", "Datei", "Bearbeiten", "Spur", "Fenster"})
        barre->add(El(QStringLiteral("AXMenuBarItem")).title(QString::fromUtf8(t)));
    // The French SimLogic comes after the German mobile app; an alert appears only if the German
    // bar is the one read.
    SimLogic logic(desk, {.language = SimLogic::Language::French});
    LangueLogic::verifier(QStringLiteral("TesmoraTemplate"));
    EXPECT_EQ(dialogues.alerts.size(), 1);
}

TEST_F(LangueLogicTest, FoldingIgnoresCaseAndAccents)
{
    EXPECT_EQ(LangueLogic::plier(QStringLiteral("FICHIER")), QStringLiteral("fichier"));
    EXPECT_EQ(LangueLogic::plier(QStringLiteral("Présentation")), QStringLiteral("presentation"));
    // An e followed by a combining acute accent folds the same as the precomposed é.
    EXPECT_EQ(LangueLogic::plier(QStringLiteral("Pre\u0301sentation")), QStringLiteral("presentation"));
    // Script without case or accents passes through unchanged.
    EXPECT_EQ(LangueLogic::plier(QStringLiteral("檔案")), QStringLiteral("檔案"));
}

TEST(DemandeLangue, LanguageNames)
{
    // The name table holds fourteen languages.
    EXPECT_EQ(DemandeLangue::noms().size(), 14);
    EXPECT_EQ(DemandeLangue::nomLangue(QStringLiteral("Datei")), QStringLiteral("Deutsch"));
    EXPECT_EQ(DemandeLangue::nomLangue(QStringLiteral("ФАЙЛ")), QStringLiteral("Русский"));
    EXPECT_EQ(DemandeLangue::nomLangue(QStringLiteral("ファイル")), QStringLiteral("日本語"));
    // A title absent from the table comes back as itself in French guillemets, which is how Greek
    // appears in a request.
    EXPECT_EQ(DemandeLangue::nomLangue(QStringLiteral("Αρχείο")), QStringLiteral("« Αρχείο »"));
    // An empty title still yields the guillemets, with their two inner spaces around nothing.
    EXPECT_EQ(DemandeLangue::nomLangue(QString()), QStringLiteral("«  »"));
}

TEST(DemandeLangue, MailtoText)
{
    tt::test::TempHome home;
    // The version set here appears in the body as TesmoraTemplate 2.3; it is process-wide, hence
    // the reset at the end.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));
    // Before any key is written, the address is the default constant.
    EXPECT_EQ(DemandeLangue::adresse(), tt::Adresses::kSupportParDefaut);
    tt::Defaults::setValue(tt::Adresses::kCleSupport, QStringLiteral("aide@exemple.org"));

    // Bestand is found in the table as Nederlands, as the subject below shows.
    const QUrl url = DemandeLangue::email(QStringLiteral("TesmoraTemplate"), QStringLiteral("Bestand"), QStringLiteral("11.1"));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("aide@exemple.org"));
    const QUrlQuery query(url);
    // Exactly two query items, subject before body.
    ASSERT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItems().at(0).first, QStringLiteral("subject"));
    EXPECT_EQ(query.queryItems().at(1).first, QStringLiteral("body"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Language request · Demande de langue : Nederlands (TesmoraTemplate)"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Hello,\n\nI would like TesmoraTemplate to support Logic Pro in: Nederlands\n\n"
                             "— TesmoraTemplate 2.3 · Logic Pro 11.1 · macOS ")
                  + QSysInfo::prettyProductName() + QStringLiteral(" · menu « Bestand »\n"));

    // Delimiters inside the texts stay text.
    const QUrl special = DemandeLangue::email(QStringLiteral("A&B=C"), QStringLiteral("x+y #1 100%"), QStringLiteral("?"));
    // &, =, +, # and % in the inputs must not split or end the query: there are still two items,
    // and both texts decode back unchanged.
    const QUrlQuery q2(special);
    ASSERT_EQ(q2.queryItems().size(), 2);
    EXPECT_EQ(q2.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Language request · Demande de langue : « x+y #1 100% » (A&B=C)"));
    // The version argument is placed verbatim after Logic Pro, even when it is a question mark.
    EXPECT_TRUE(q2.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("Logic Pro ? · macOS")));
    const QByteArray encode = special.toEncoded();
    // An unescaped # would start a fragment in the encoded URL and cut off the query.
    EXPECT_FALSE(encode.contains('#'));
    // + is escaped as %2B so that form-style decoding does not read it as a space.
    EXPECT_TRUE(encode.contains("%2B"));
    // Clears the process-wide version so later tests do not see 2.3.
    QCoreApplication::setApplicationVersion(QString());
}
