/*
 * Tests the help feature: which page AideVK picks for an edition and a language, the help window
 * it shows and reuses, how its navigator treats links and resources, and the support e-mail text.
 * They also cover the support-report sequence and the help bar's buttons. Each test builds a Banc,
 * whose ScopedServices installs its own help window, workshop and assistant for the test's life.
 * The workspace journal of the MachineRapport records every "open" and "reveal" request. The
 * language comes from the vkLang default and the edition from the application identifier.
 */
#include "support/aide.h"
#include "support/diagnostic.h"
#include "support/view/assistant.h"
#include "support/view/fenetreaide.h"

#include "platform/adresses.h"
#include "platform/defaults.h"
#include "supportlib/rapport.h"

#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QTextDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tt;
using tt::test::MachineRapport;

namespace {

// A machine (supportlib/rapport.h) with a help window, a report workshop and an
// assistant of its own, and help pages to write.
struct Banc {
    MachineRapport machine;
    // The test keeps these pointers so it can inspect the very objects the services hand out, as
    // b.assistant->fenetre() does.
    std::shared_ptr<AideVK::Fenetre> aide = std::make_shared<AideVK::Fenetre>();
    std::shared_ptr<AtelierDiagnostic> atelier = std::make_shared<AtelierDiagnostic>();
    std::shared_ptr<Assistant> assistant = std::make_shared<Assistant>();
    ScopedServices scope;

    Banc()
    {
        scope.install<AideVK::Fenetre>(aide);
        scope.install<AtelierDiagnostic>(atelier);
        scope.install<Assistant>(assistant);
    }

    // A page of the help folder, with a title of its own.
    static QString page(const QString& nom, const QString& corps = {})
    {
        // Folders in the name are created, so "guide/stems.html" works. The title and heading
        // repeat the name, so the shown text tells which page is loaded.
        const QString chemin = joinPath(AideVK::dossier(), nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly))
            f.write((QStringLiteral("<html><head><title>") + nom + QStringLiteral("</title></head><body><h1>") + nom
                     + QStringLiteral("</h1>") + corps + QStringLiteral("</body></html>"))
                        .toUtf8());
        return chemin;
    }
    static void langue(const char* code) { Defaults::setValue(QStringLiteral("vkLang"), QString::fromUtf8(code)); }

    FenetreAide* fenetre() const { return AideVK::fenetre(); }
    // Returns an empty URL when no window exists, so tests can compare without a null check.
    QUrl source() const { return fenetre() ? fenetre()->navigateur()->source() : QUrl(); }
    // Keeps only the journal lines containing "open ", leaving out the reveal requests.
    QStringList ouverts() const { return machine.bureau.journal.filter(QStringLiteral("open ")); }
};

QString encode(const QString& v)
{
    // The expected mailto parts use this same percent-encoding, so a space becomes %20 and the em
    // dash becomes its UTF-8 escapes.
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

} // namespace

// The cases trace the fallback: the edition's page in the set language, else its English page,
// else none. A German page is passed over where a French one is not. The deck identifier ignores
// template pages, and a page only in another language yields no page.
TEST(AideVK, PageOfTheEditionAndLanguageElseEnglishElseNone)
{
    Banc b;
    struct Cas {
        const char* lang;
        QString identifiant;
        QStringList pages;
        std::optional<QString> attendue;
    };
    const QString deck = QStringLiteral("com.brenvale.tesmoradeck");
    const QString template_ = QStringLiteral("com.brenvale.tesmoratemplate");
    const Cas cas[] = {
        {"fr", template_, {QStringLiteral("template-fr.html"), QStringLiteral("template-en.html")}, QStringLiteral("template-fr.html")},
        {"es", template_, {QStringLiteral("template-fr.html"), QStringLiteral("template-en.html")}, QStringLiteral("template-en.html")},
        {"de", template_, {QStringLiteral("template-de.html"), QStringLiteral("template-en.html")}, QStringLiteral("template-en.html")},
        {"fr", template_, {QStringLiteral("template-es.html")}, std::nullopt},
        {"fr", deck, {QStringLiteral("template-fr.html"), QStringLiteral("deck-en.html")}, QStringLiteral("deck-en.html")},
        {"es", deck, {QStringLiteral("deck-es.html"), QStringLiteral("template-es.html")}, QStringLiteral("deck-es.html")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.identifiant.toStdString());
        // Each case starts from an empty help folder, so the pages of the previous case cannot be
        // chosen.
        QDir(AideVK::dossier()).removeRecursively();
        for (const QString& p : c.pages)
            Banc::page(p);
        Banc::langue(c.lang);
        // Changing the application identifier changes the edition whose pages are looked for.
        b.machine.application(MachineRapport::information(), c.identifiant);
        const std::optional<QString> page = AideVK::page();
        EXPECT_EQ(page, c.attendue ? std::optional(joinPath(AideVK::dossier(), *c.attendue)) : std::nullopt);
    }
}

TEST(AideVK, FrenchWindowWithItsPageAndTheBarOnTop)
{
    Banc b;
    Banc::langue("fr");
    const QString fr = Banc::page(QStringLiteral("template-fr.html"), QStringLiteral("<p><img src=\"fenetre.png\"></p>"));
    Banc::page(QStringLiteral("template-en.html"));
    // openLinks is off, so link clicks reach the navigator's own handling through suivre() rather
    // than QTextBrowser's.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Saved beside the page, so the relative src in its body resolves from the help folder.
    image.save(joinPath(AideVK::dossier(), QStringLiteral("fenetre.png")));

    AideVK::montrer();
    FenetreAide* f = b.fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide de TesmoraTemplate"));
    EXPECT_EQ(f->size(), QSize(860, 760));
    EXPECT_EQ(b.source(), QUrl::fromLocalFile(fr));
    EXPECT_TRUE(f->navigateur()->toPlainText().contains(QStringLiteral("template-fr.html")));
    EXPECT_FALSE(f->navigateur()->openLinks());
    // The page's image comes from its folder.
    const QVariant dessin = f->navigateur()->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("fenetre.png")));
    EXPECT_TRUE(dessin.isValid());

    // The bar keeps its height and stays at the top as the window grows.
    f->resize(1200, 900);
    // Applies the layout now, instead of waiting for a later event to update the geometries.
    f->layout()->activate();
    // With a 40-pixel bar, the navigator spans rows 40 to 899, the last row of a 900-high window.
    EXPECT_EQ(f->barre()->geometry(), QRect(0, 0, 1200, 40));
    EXPECT_EQ(f->navigateur()->geometry().top(), 40);
    EXPECT_EQ(f->navigateur()->geometry().bottom(), 899);
    // Showing a page asks the workspace to open nothing.
    EXPECT_TRUE(b.ouverts().isEmpty());
}

TEST(AideVK, SpanishWithoutASpanishPageShowsEnglishUnderASpanishTitle)
{
    Banc b;
    Banc::langue("es");
    Banc::page(QStringLiteral("template-fr.html"));
    const QString en = Banc::page(QStringLiteral("template-en.html"));
    AideVK::montrer();
    ASSERT_NE(b.fenetre(), nullptr);
    EXPECT_EQ(b.fenetre()->windowTitle(), QStringLiteral("Ayuda de TesmoraTemplate"));
    EXPECT_EQ(b.source(), QUrl::fromLocalFile(en));
}

TEST(AideVK, NoPageOpensTheFaqInstead)
{
    Banc b;
    Banc::langue("fr");
    AideVK::montrer();
    EXPECT_EQ(b.fenetre(), nullptr);
    // With no page in any language, no window is made and the FAQ address is opened, first the
    // default one and then the one stored under kCleFAQ.
    EXPECT_EQ(b.machine.bureau.journal, QStringList{QStringLiteral("open https://brenvale.com/faq")});
    // The FAQ's address is a setting.
    Defaults::setValue(Adresses::kCleFAQ, QStringLiteral("https://exemple.org/questions"));
    AideVK::montrer();
    EXPECT_EQ(b.machine.bureau.journal.last(), QStringLiteral("open https://exemple.org/questions"));
}

TEST(AideVK, TheDeckEditionLooksForItsOwnPagesAndName)
{
    Banc b;
    Banc::langue("en");
    Banc::page(QStringLiteral("template-en.html"));
    const QString deck = Banc::page(QStringLiteral("deck-en.html"));
    // The identifier's case differs from the first test's, yet it still selects the deck edition,
    // its window title and its mail subject.
    b.machine.application(MachineRapport::information(), QStringLiteral("com.brenvale.TesmoraDeck"));
    AideVK::montrer();
    ASSERT_NE(b.fenetre(), nullptr);
    EXPECT_EQ(b.fenetre()->windowTitle(), QStringLiteral("TesmoraDeck Help"));
    EXPECT_EQ(b.source(), QUrl::fromLocalFile(deck));
    EXPECT_TRUE(AideVK::courriel(QStringLiteral("2.1.0")).toEncoded().contains("subject=TesmoraDeck%202.1.0%20"));
}

TEST(AideVK, ClosedThenShownAgainIsTheSameWindowNotReloaded)
{
    Banc b;
    Banc::langue("fr");
    Banc::page(QStringLiteral("template-fr.html"));
    Banc::page(QStringLiteral("template-en.html"));
    const QString autre = Banc::page(QStringLiteral("raccourcis.html"));
    AideVK::montrer();
    FenetreAide* f = b.fenetre();
    ASSERT_NE(f, nullptr);
    // Following a link changes the source; the checks after reopening show that this page is kept.
    f->navigateur()->suivre(QUrl(QStringLiteral("raccourcis.html")));
    ASSERT_EQ(b.source(), QUrl::fromLocalFile(autre));
    f->close();
    EXPECT_FALSE(f->isVisible());
    // Even in another language: the window is the one made before, as it was.
    Banc::langue("es");
    AideVK::montrer();
    EXPECT_EQ(b.fenetre(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(b.source(), QUrl::fromLocalFile(autre));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aide de TesmoraTemplate"));
}

TEST(AideVK, LinksOfAPage)
{
    Banc b;
    Banc::langue("en");
    const QString en = Banc::page(QStringLiteral("template-en.html"));
    const QString guide = Banc::page(QStringLiteral("guide/stems.html"));
    // A real file outside the help folder, so the refused links below fail by rule and not because
    // their target is missing.
    MachineRapport::bundle(resourcesPath(QStringLiteral("secret")), std::nullopt);
    QFile secret(resourcesPath(QStringLiteral("secret.html")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("<p>secret</p>");
    secret.close();
    AideVK::montrer();
    NavigateurAide* n = b.fenetre()->navigateur();

    struct Cas {
        QString lien;
        std::optional<QString> ouvert;   // what the workspace opens
        QString page;                    // the page shown afterwards
    };
    // Web and mail links go to the workspace and leave the page in place. Links reaching outside
    // the folder, file URLs, other schemes and missing pages do nothing. Pages inside the folder,
    // in a subfolder or back up from one, are shown.
    const Cas cas[] = {
        {QStringLiteral("https://brenvale.com/videos?a=1&b=2"), QStringLiteral("open https://brenvale.com/videos?a=1&b=2"), en},
        {QStringLiteral("http://brenvale.com/"), QStringLiteral("open http://brenvale.com/"), en},
        {QStringLiteral("mailto:support@brenvale.com"), QStringLiteral("open mailto:support@brenvale.com"), en},
        {QStringLiteral("../secret.html"), std::nullopt, en},
        {QUrl::fromLocalFile(resourcesPath(QStringLiteral("secret.html"))).toString(), std::nullopt, en},
        {QStringLiteral("file:///etc/passwd"), std::nullopt, en},
        {QStringLiteral("javascript:alert(1)"), std::nullopt, en},
        {QStringLiteral("ftp://brenvale.com/aide.html"), std::nullopt, en},
        {QStringLiteral("absente.html"), std::nullopt, en},
        {QStringLiteral("guide/stems.html"), std::nullopt, guide},
        // From the page in the sub-folder, a link up to the first page.
        {QStringLiteral("../template-en.html"), std::nullopt, en},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lien.toStdString());
        // Cleared for each case, so each expectation holds only that link's request.
        b.machine.bureau.journal.clear();
        n->suivre(QUrl(c.lien));
        EXPECT_EQ(b.machine.bureau.journal, c.ouvert ? QStringList{*c.ouvert} : QStringList());
        // A case expecting en also proves that the shown page did not change.
        EXPECT_EQ(b.source().toLocalFile(), c.page);
    }
    // Nothing is read from outside the help folder, nor from the network.
    EXPECT_TRUE(n->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("template-en.html"))).isValid());
    EXPECT_FALSE(n->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../secret.html"))).isValid());
    EXPECT_FALSE(n->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://brenvale.com/logo.png"))).isValid());
}

TEST(AideVK, MailtoTextInEachLanguage)
{
    Banc b;
    const QString sujet = QStringLiteral("TesmoraTemplate 2.1.0 — support");
    struct Cas {
        const char* lang;
        QString corps;
    };
    // German has no text of its own and gets the English body.
    const Cas cas[] = {
        {"en", QStringLiteral("Hello,\n\n(Describe your problem here.)\n\nPlease attach the diagnostic file that was just created on your Desktop.\n")},
        {"fr", QStringLiteral("Bonjour,\n\n(Décrivez votre problème ici.)\n\nJoignez le fichier de diagnostic qui vient d’être créé sur votre Bureau.\n")},
        {"es", QStringLiteral("Hola:\n\n(Describa su problema aquí.)\n\nAdjunte el archivo de diagnóstico que se acaba de crear en su Escritorio.\n")},
        {"de", QStringLiteral("Hello,\n\n(Describe your problem here.)\n\nPlease attach the diagnostic file that was just created on your Desktop.\n")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lang);
        Banc::langue(c.lang);
        EXPECT_EQ(AideVK::corps(), c.corps);
        const QUrl url = AideVK::courriel(QStringLiteral("2.1.0"));
        EXPECT_EQ(QString::fromUtf8(url.toEncoded()),
                  QStringLiteral("mailto:support@brenvale.com?subject=") + encode(sujet) + QStringLiteral("&body=") + encode(c.corps));
    }
    // The exact text of one of them.
    Banc::langue("fr");
    EXPECT_EQ(QString::fromUtf8(AideVK::courriel(QStringLiteral("2.1.0")).toEncoded()),
              QStringLiteral("mailto:support@brenvale.com?subject=TesmoraTemplate%202.1.0%20%E2%80%94%20support"
                             "&body=Bonjour%2C%0A%0A%28D%C3%A9crivez%20votre%20probl%C3%A8me%20ici.%29%0A%0A"
                             "Joignez%20le%20fichier%20de%20diagnostic%20qui%20vient%20d%E2%80%99%C3%AAtre%20cr%C3%A9%C3%A9"
                             "%20sur%20votre%20Bureau.%0A"));
    // Delimiters in a version stay text.
    const QUrl special = AideVK::courriel(QStringLiteral("2.1 #3 & co"));
    EXPECT_EQ(QUrlQuery(special).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("TesmoraTemplate 2.1 #3 & co — support"));
    EXPECT_FALSE(special.toEncoded().contains('#'));
}

TEST(AideVK, WritingToSupportMakesTheReportThenOpensTheMessageThenShowsIt)
{
    Banc b;
    Banc::langue("en");
    AideVK::ecrireSupport();
    EXPECT_TRUE(b.machine.bureau.journal.isEmpty()) << "the report is made first, on a worker";
    // The journal fills only once the worker is done, so the test polls for the three entries.
    ASSERT_TRUE(test::attendreQue([&] { return b.machine.bureau.journal.size() >= 3; }));
    const QString rapport = b.machine.home.home(QStringLiteral("Desktop/TesmoraTemplate - diagnostic - 2026-12-16.txt"));
    EXPECT_TRUE(QFileInfo(rapport).isFile());
    // The order is the report's reveal, the mail, then a second reveal.
    EXPECT_EQ(b.machine.bureau.journal,
              (QStringList{QStringLiteral("reveal ") + rapport,
                           QStringLiteral("open mailto:support@brenvale.com?subject=") + encode(QStringLiteral("TesmoraTemplate 2.1.0 — support"))
                               + QStringLiteral("&body=") + encode(AideVK::corps()),
                           QStringLiteral("reveal ") + rapport}));
    // The report of the e-mail has neither the application's lines nor the journal.
    QFile f(rapport);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texte = f.readAll();
    // The support report is checked by the headings of the sections it must leave out.
    EXPECT_FALSE(texte.contains("RÉGLAGES ET ÉTAT DE L’APPLI"));
    EXPECT_FALSE(texte.contains("JOURNAL ("));
}

TEST(AideVK, WritingToSupportWithoutAVersionOrADesktop)
{
    Banc b;
    Banc::langue("es");
    QVariantMap info = MachineRapport::information();
    info.remove(QStringLiteral("CFBundleShortVersionString"));
    b.machine.application(info);
    // A file in place of the Desktop folder, so the report cannot be written there.
    b.machine.home.write(QStringLiteral("home/Desktop"), "pas un dossier");
    AideVK::ecrireSupport();
    // Without a version the subject shows "?", and without a report only the mail is opened, with
    // no reveal.
    ASSERT_TRUE(test::attendreQue([&] { return !b.machine.bureau.journal.isEmpty(); }));
    // The message opens all the same; nothing is shown.
    EXPECT_EQ(b.machine.bureau.journal,
              QStringList{QStringLiteral("open mailto:support@brenvale.com?subject=") + encode(QStringLiteral("TesmoraTemplate ? — support"))
                          + QStringLiteral("&body=") + encode(AideVK::corps())});
}

TEST(AideBarre, TitlesPerLanguage)
{
    Banc b;
    struct Cas {
        const char* lang;
        QString verifier, support, faq;
    };
    // German falls back to the English labels; the FAQ label names the domain setting, which
    // kCleDomaine replaces.
    const Cas cas[] = {
        {"en", QStringLiteral("Check my setup"), QStringLiteral("Write to support"), QStringLiteral("FAQ on brenvale.com")},
        {"fr", QStringLiteral("Vérifier ma configuration"), QStringLiteral("Écrire au support"), QStringLiteral("FAQ sur brenvale.com")},
        {"es", QStringLiteral("Comprobar mi configuración"), QStringLiteral("Escribir al soporte"), QStringLiteral("FAQ en brenvale.com")},
        {"de", QStringLiteral("Check my setup"), QStringLiteral("Write to support"), QStringLiteral("FAQ on brenvale.com")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lang);
        Banc::langue(c.lang);
        const AideBarre barre;
        EXPECT_EQ(barre.boutonVerifier()->text(), c.verifier);
        EXPECT_EQ(barre.boutonSupport()->text(), c.support);
        EXPECT_EQ(barre.boutonFAQ()->text(), c.faq);
    }
    Defaults::setValue(Adresses::kCleDomaine, QStringLiteral("exemple.org"));
    EXPECT_EQ(AideBarre().boutonFAQ()->text(), QStringLiteral("FAQ on exemple.org"));
}

TEST(AideBarre, ButtonsOpenTheAssistantTheMessageAndTheFaq)
{
    Banc b;
    Banc::langue("en");
    Banc::page(QStringLiteral("template-en.html"));
    AideVK::montrer();
    ASSERT_NE(b.fenetre(), nullptr);
    AideBarre* barre = b.fenetre()->barre();
    // Two at the left, the FAQ at the right edge.
    EXPECT_LT(barre->boutonVerifier()->x(), barre->boutonSupport()->x());
    // The FAQ button's right edge sits 14 pixels inside the bar's last column.
    EXPECT_EQ(barre->boutonFAQ()->geometry().right(), barre->width() - 1 - 14);

    barre->boutonVerifier()->click();
    ASSERT_NE(b.assistant->fenetre(), nullptr);
    EXPECT_TRUE(b.assistant->fenetre()->isVisible());
    Assistant::fermer();

    barre->boutonFAQ()->click();
    // This is the first journal line, since showing the page opened nothing.
    EXPECT_EQ(b.machine.bureau.journal, QStringList{QStringLiteral("open https://brenvale.com/faq")});

    barre->boutonSupport()->click();
    ASSERT_TRUE(test::attendreQue([&] { return b.machine.bureau.journal.size() >= 4; }));
    // Index 2 is the mail: by then the journal holds the FAQ, the report's reveal, the mail and
    // the second reveal.
    EXPECT_TRUE(b.machine.bureau.journal[2].startsWith(QStringLiteral("open mailto:support@brenvale.com?subject=")));
}
