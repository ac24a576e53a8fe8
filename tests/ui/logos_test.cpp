// The vendor logo store: where a logo is found and in which order, the names that
// may not name a file, the initials, and the downloads (candidate addresses, the
// widest picture kept, PNG written, completion runs) against a local HTTP server.

#include "ui/logos.h"

#include "library/dossiers.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/http.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "support/clientlocal.h"
#include "support/serveurhttp.h"
#include "support/temphome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>

namespace {

// A one-colour picture, square unless a positive height is given, so that reading any pixel back
// tells which of several files or bodies a lookup or a download returned.
QImage carre(int largeur, const QColor& couleur, int hauteur = 0)
{
    QImage image(largeur, hauteur > 0 ? hauteur : largeur, QImage::Format_ARGB32);
    image.fill(couleur);
    return image;
}

// Serialises a picture into memory in the named format through a QBuffer, giving real file bodies
// that tests write to disk or hand to a client without any network.
QByteArray encoder(const QImage& image, const char* format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, format);
    return octets;
}

// A square PNG body of the given width; width is what the store ranks candidates by, and the
// colour tells which candidate won.
QByteArray png(int largeur, const QColor& couleur = Qt::red)
{
    return encoder(carre(largeur, couleur), "PNG");
}

// An icon file holding one 32-bit picture per entry, in the given order.
QByteArray ico(const QList<std::pair<int, QColor>>& images)
{
    // Little-endian writers, since every field of the icon directory and of its bitmap headers is
    // stored low byte first.
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    QList<QByteArray> corps;
    for (const auto& [cote, couleur] : images) {
        QByteArray dib;
        // Each picture opens with a 40-byte bitmap info header: its size, the width, then twice
        // the height because an icon's bitmap height counts the colour rows and the mask rows
        // together, one plane, 32 bits a pixel, and six zero fields for compression, image size,
        // resolutions and palette counts.
        u32(dib, 40);
        u32(dib, quint32(cote));
        u32(dib, quint32(cote * 2));
        u16(dib, 1);
        u16(dib, 32);
        for (int i = 0; i < 6; ++i)
            u32(dib, 0);
        // Every pixel is written blue, green, red, then an opaque alpha; as all pixels are equal,
        // the bottom-up row order of bitmaps does not matter.
        for (int i = 0; i < cote * cote; ++i)
            dib.append(char(couleur.blue())).append(char(couleur.green())).append(char(couleur.red())).append(char(0xff));
        // The mask has one bit a pixel with rows padded to 32 bits: a 16-wide picture takes (16 +
        // 31) / 32 * 4 = 4 bytes a row, 64 bytes in all; all-zero bits leave every pixel shown.
        const int ligneMasque = ((cote + 31) / 32) * 4;
        dib.append(QByteArray(ligneMasque * cote, '\0'));
        corps.append(dib);
    }
    QByteArray out;
    // The directory header: a reserved zero, type 1 for an icon, then the number of pictures.
    u16(out, 0);
    u16(out, 1);
    u16(out, quint16(images.size()));
    // Bodies begin after the 6-byte header and one 16-byte entry per picture: with three pictures
    // the first body sits at 54, and each later offset adds the sizes of the bodies before it.
    quint32 decalage = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int cote = images.at(i).first;
        // Width and height take one byte each, so a side of 256 is written as 0, which the format
        // reads as 256; then a zero colour count and a reserved zero.
        out.append(char(cote >= 256 ? 0 : cote)).append(char(cote >= 256 ? 0 : cote)).append(char(0)).append(char(0));
        u16(out, 1);
        u16(out, 32);
        u32(out, quint32(corps.at(i).size()));
        u32(out, decalage);
        decalage += quint32(corps.at(i).size());
    }
    // Bodies follow in directory order, so each entry's offset points at its own picture.
    for (const QByteArray& c : corps)
        out += c;
    return out;
}

// The centre pixel stands for the picture, as every test picture is one colour; a null picture
// gives an invalid QColor, which equals no real colour.
QColor couleurDe(const QImage& image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Creates any missing parent folder first, so tests can fill store folders the store has not made
// yet; a failed open is a fatal failure that returns from this helper, not from the calling test.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// A client that answers from a table of addresses, recording what it was asked.
class ClientTable final : public tt::IHttpClient {
public:
    // Answers by full address text; an address absent from the table gets a default-constructed
    // response, which the best-candidate cases use as "no answer".
    QHash<QString, tt::HttpResponse> reponses;
    // Every request in arrival order, so tests can count them and check their timeout and headers.
    QList<tt::HttpRequest> demandes;

    // The transport outcome is always Ok, so a 404 arrives with a full picture body and only its
    // status can make the store turn it away.
    void repondre(const QString& url, const QByteArray& corps, int status = 200)
    {
        tt::HttpResponse r;
        r.outcome = tt::HttpResponse::Outcome::Ok;
        r.status = status;
        r.body = corps;
        reponses.insert(url, r);
    }
    // The cancel token is ignored; the mutex keeps the recording and the lookup whole if the store
    // calls from another thread.
    tt::HttpResponse get(const tt::HttpRequest& requete, const tt::CancelToken*) override
    {
        QMutexLocker garde(&m_verrou);
        demandes.append(requete);
        return reponses.value(requete.url.toString());
    }

private:
    QMutex m_verrou;
};

// The temporary home holds the three folders the store reads, the user's, the shipped one and the
// downloaded one; the helpers give a file's path in each.
class LogosTest : public ::testing::Test {
protected:
    QString utilisateur(const QString& fichier) const { return tt::joinPath(Logos::cheminDossier(), fichier); }
    QString application(const QString& fichier) const { return tt::joinPath(Logos::dossierApplication(), fichier); }
    QString telecharge(const QString& fichier) const { return tt::joinPath(Logos::dossierAuto(), fichier); }

    // A fresh home per test, so a logo written by one test is never found by another.
    tt::test::TempHome home;
};

} // namespace

TEST_F(LogosTest, LookupTakesTheUserThenTheApplicationThenTheDownloadsNameThenNameWithoutBlanks)
{
    // The name with its blank wins over the name without, whatever the extension.
    ecrire(utilisateur(QStringLiteral("Native Instruments.png")), png(64, Qt::red));
    ecrire(utilisateur(QStringLiteral("NativeInstruments.jpg")), encoder(carre(64, Qt::blue), "JPEG"));
    // A user logo wins over a shipped and a downloaded one; a shipped one over a downloaded one.
    ecrire(utilisateur(QStringLiteral("Heavyocity.png")), png(64, Qt::red));
    ecrire(application(QStringLiteral("Heavyocity.png")), png(64, Qt::green));
    ecrire(telecharge(QStringLiteral("Heavyocity.png")), png(64, Qt::blue));
    ecrire(application(QStringLiteral("Soundiron.png")), png(64, Qt::green));
    ecrire(telecharge(QStringLiteral("Soundiron.png")), png(64, Qt::blue));
    ecrire(telecharge(QStringLiteral("Arturia.png")), png(64, Qt::blue));
    // Within one folder and name: png, jpg, jpeg, pdf, tiff, svg; a file that does not load is passed over.
    ecrire(utilisateur(QStringLiteral("Loot Audio.jpg")), encoder(carre(64, Qt::green), "JPEG"));
    ecrire(utilisateur(QStringLiteral("Loot Audio.tiff")), encoder(carre(64, Qt::red), "TIFF"));
    // This png holds text and fails to load, so the svg, last in the order, is what this vendor
    // gets.
    ecrire(utilisateur(QStringLiteral("Sonivox.png")), "pas une image");
    ecrire(utilisateur(QStringLiteral("Sonivox.svg")),
           "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='#00ff00'/></svg>");

    // The store is made only after every file exists, since it keeps its first answer for each
    // name.
    Logos logos;
    struct Cas {
        const char* editeur;
        QColor couleur;
    };
    const Cas cas[] = {
        {"Native Instruments", Qt::red}, {"Heavyocity", Qt::red}, {"Soundiron", Qt::green},
        {"Arturia", Qt::blue},           {"Loot Audio", Qt::green}, {"Sonivox", Qt::green},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.editeur);
        const QImage image = logos.image(QString::fromUtf8(c.editeur));
        ASSERT_FALSE(image.isNull());
        const QColor vue = couleurDe(image);
        // A margin of 40 on each channel absorbs the colour shift of the JPEG files.
        EXPECT_NEAR(vue.red(), c.couleur.red(), 40);
        EXPECT_NEAR(vue.green(), c.couleur.green(), 40);
        EXPECT_NEAR(vue.blue(), c.couleur.blue(), 40);
    }
    // A name with no file in any folder, under either of its forms, gives a null picture.
    EXPECT_TRUE(logos.image(QStringLiteral("Personne")).isNull());
}

TEST_F(LogosTest, AnAnswerIsRememberedAndAFileDroppedLaterIsNotSeen)
{
    // Made while the folder is empty: the lookup happens at the first image call, not at
    // construction, so the file written next is still found.
    Logos logos;
    ecrire(utilisateur(QStringLiteral("Output.png")), png(64, Qt::red));
    EXPECT_FALSE(logos.image(QStringLiteral("Output")).isNull());
    // An absence is kept as firmly as a found picture.
    EXPECT_TRUE(logos.image(QStringLiteral("Spectrasonics")).isNull());

    // Neither memory touches the disk again.
    QFile::remove(utilisateur(QStringLiteral("Output.png")));
    ecrire(utilisateur(QStringLiteral("Spectrasonics.png")), png(64, Qt::red));
    EXPECT_FALSE(logos.image(QStringLiteral("Output")).isNull());
    EXPECT_TRUE(logos.image(QStringLiteral("Spectrasonics")).isNull());
    // A new store (the next launch) sees the disk as it is.
    Logos suivant;
    EXPECT_TRUE(suivant.image(QStringLiteral("Output")).isNull());
    EXPECT_FALSE(suivant.image(QStringLiteral("Spectrasonics")).isNull());
}

TEST_F(LogosTest, NamesThatCouldLeaveTheFolderHaveNoLogo)
{
    // Files a careless lookup would reach.
    ecrire(tt::joinPath(Dossiers::racine(), QStringLiteral("Dehors.png")), png(64));
    // Files named as a lookup would build them from the unsafe names "." (giving "..png"), ".."
    // (giving "...png") and "a..b".
    ecrire(utilisateur(QStringLiteral("..png")), png(64));
    ecrire(utilisateur(QStringLiteral("...png")), png(64));
    ecrire(utilisateur(QStringLiteral("a..b.png")), png(64));
    const QString ailleurs = tt::joinPath(home.base(), QStringLiteral("ailleurs/Secret.png"));
    ecrire(ailleurs, png(64));
    // A symbolic link in the user folder pointing at a picture outside the store's folders.
    ASSERT_TRUE(QFile::link(ailleurs, utilisateur(QStringLiteral("Lien.png"))));

    struct Cas {
        QString nom;
        bool sur;
    };
    const Cas cas[] = {
        {QStringLiteral("../Dehors"), false},
        {QStringLiteral("sous/dossier"), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral(". ."), true}, // itself harmless, but without its blank it is ".."
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), false},
        {QString(), false},
        {QStringLiteral("Lien"), true}, // a safe name whose file leads outside
        {QStringLiteral("Vol. 2"), true},
    };
    Logos logos;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        EXPECT_EQ(Logos::nomSur(c.nom), c.sur);
        // Every name gives a null picture: unsafe ones are refused, ". ." has no file of its own
        // and its blank-free form is never tried, the link is refused by chemin, and no file
        // exists for the volume name.
        EXPECT_TRUE(logos.image(c.nom).isNull());
        // Fails only when chemin answers with a path for an unsafe name; a safe name may answer
        // either way here.
        EXPECT_FALSE(Logos::chemin(Logos::dossierAuto(), c.nom, QStringLiteral("png")) && !c.sur);
    }
    // A blank-free form that would be unsafe is dropped, so ". ." yields only itself.
    EXPECT_EQ(Logos::nomsFichier(QStringLiteral(". .")), QStringList{QStringLiteral(". .")});
    // A safe name yields itself first and its blank-free form second, the order in which lookup
    // tries them.
    EXPECT_EQ(Logos::nomsFichier(QStringLiteral("Loot Audio")),
              (QStringList{QStringLiteral("Loot Audio"), QStringLiteral("LootAudio")}));
    // The link exists in the user folder, yet chemin gives nothing because the file it leads to
    // lies outside.
    EXPECT_FALSE(Logos::chemin(Logos::cheminDossier(), QStringLiteral("Lien"), QStringLiteral("png")));

    // A download is never written under such a name.
    ClientTable client;
    client.repondre(QStringLiteral("https://exemple.com/apple-touch-icon.png"), png(200));
    // telecharger refuses before asking anything: the client's request list stays empty although
    // an answer was ready for it.
    EXPECT_FALSE(Logos::telecharger(QStringLiteral("../Dehors"), QStringLiteral("exemple.com"), client));
    EXPECT_TRUE(client.demandes.isEmpty());
}

TEST(Logos, InitialsTakeTheFirstCharacterOfTheFirstTwoWords)
{
    // A single word gives one character: capitals inside a word do not split it, a hyphen does,
    // initials come out upper-case with accented letters too, a first character that is no letter
    // is kept, and an empty name gives an empty result.
    const std::pair<QString, QString> cas[] = {
        {QStringLiteral("Native Instruments"), QStringLiteral("NI")},
        {QStringLiteral("Vienna Symphonic Library"), QStringLiteral("VS")},
        {QStringLiteral("8Dio"), QStringLiteral("8")},
        {QStringLiteral("ProjectSAM"), QStringLiteral("P")},
        {QStringLiteral("e-instruments"), QStringLiteral("EI")},
        {QStringLiteral("«…»"), QStringLiteral("«")},
        {QString::fromUtf8("élan vital"), QString::fromUtf8("ÉV")},
        {QString(), QString()},
    };
    for (const auto& [nom, initiales] : cas)
        EXPECT_EQ(Logos::initiales(nom), initiales) << nom.toStdString();
}

TEST(Logos, CandidatesTryTheSiteThenWwwThenTheTwoServicesWhoseHostsAreSettings)
{
    tt::test::TempHome home;
    EXPECT_EQ(Logos::candidats(QStringLiteral("vsl.co.at")),
              (QList<QUrl>{QUrl(QStringLiteral("https://vsl.co.at/apple-touch-icon.png")),
                           QUrl(QStringLiteral("https://www.vsl.co.at/apple-touch-icon.png")),
                           QUrl(QStringLiteral("https://www.google.com/s2/favicons?domain=vsl.co.at&sz=256")),
                           QUrl(QStringLiteral("https://icons.duckduckgo.com/ip3/vsl.co.at.ico"))}));

    // A bare host is used over https with the service's usual path; a value carrying a scheme and
    // a port, as in the next setting, is kept as given, and its trailing slash does not double the
    // path's.
    tt::Defaults::setValue(QStringLiteral("logosServiceFavicons"), QStringLiteral("favicons.exemple.org"));
    tt::Defaults::setValue(QStringLiteral("logosServiceIcones"), QStringLiteral("http://127.0.0.1:8080/"));
    const QList<QUrl> reglees = Logos::candidats(QStringLiteral("vsl.co.at"));
    ASSERT_EQ(reglees.size(), 4);
    EXPECT_EQ(reglees.at(2), QUrl(QStringLiteral("https://favicons.exemple.org/s2/favicons?domain=vsl.co.at&sz=256")));
    EXPECT_EQ(reglees.at(3), QUrl(QStringLiteral("http://127.0.0.1:8080/ip3/vsl.co.at.ico")));

    // An address that does not parse is left out.
    EXPECT_LT(Logos::candidats(QStringLiteral("mauvais domaine")).size(), 4);

    // The vendor table: 27 vendors on 25 domains; the user default adds, replaces and removes.
    const QMap<QString, QString> sites = Logos::sitesParDefaut();
    // 27 names but 25 distinct domains, so some vendors share a domain, as the two spellings
    // compared next do.
    EXPECT_EQ(sites.size(), 27);
    EXPECT_EQ(QSet<QString>(sites.cbegin(), sites.cend()).size(), 25);
    EXPECT_EQ(sites.value(QStringLiteral("Project SAM")), sites.value(QStringLiteral("ProjectSAM")));
    // In the user's map a new name adds a vendor, an empty domain removes one, and another domain
    // replaces the default.
    tt::Defaults::setValue(QStringLiteral("logosSites"),
                           QVariantMap{{QStringLiteral("Nouveau"), QStringLiteral("nouveau.example")},
                                       {QStringLiteral("Output"), QString()},
                                       {QStringLiteral("Arturia"), QStringLiteral("arturia.example")}});
    const QMap<QString, QString> reglesSites = Logos::sites();
    EXPECT_EQ(reglesSites.value(QStringLiteral("Nouveau")), QStringLiteral("nouveau.example"));
    EXPECT_FALSE(reglesSites.contains(QStringLiteral("Output")));
    EXPECT_EQ(reglesSites.value(QStringLiteral("Arturia")), QStringLiteral("arturia.example"));
}

TEST(Logos, TheWidestPictureOfABodyCounts)
{
    QImage image;
    // largeur returns the width of the widest picture in a body and hands that picture back
    // through the pointer.
    EXPECT_EQ(Logos::largeur(png(120), &image), 120);
    // Of 16, 64 and 32 the middle picture wins: position does not matter, only width.
    EXPECT_EQ(Logos::largeur(ico({{16, Qt::red}, {64, Qt::green}, {32, Qt::blue}}), &image), 64);
    EXPECT_EQ(couleurDe(image), QColor(Qt::green));
    // On equal widths the first picture counts.
    EXPECT_EQ(Logos::largeur(ico({{48, Qt::red}, {48, Qt::blue}}), &image), 48);
    EXPECT_EQ(couleurDe(image), QColor(Qt::red));
    // A body that is no picture gives 0 and resets the out picture to null, though it still held
    // the red picture of the previous call.
    EXPECT_EQ(Logos::largeur("<html>pas une image</html>", &image), 0);
    EXPECT_TRUE(image.isNull());
}

TEST(Logos, TheBestCandidateIsTheFirstOfTheGreatestWidthAndAWideOneEndsTheSearch)
{
    const QList<QUrl> adresses{QUrl(QStringLiteral("https://a/1")), QUrl(QStringLiteral("https://a/2")),
                               QUrl(QStringLiteral("https://a/3")), QUrl(QStringLiteral("https://a/4"))};
    struct Cas {
        const char* quoi;
        QList<int> largeurs; // 0: no answer; -1: a 404; -2: not an image
        int retenue;         // width kept, 0 for none
        QColor couleur;      // colour of the one kept
        int demandes;
    };
    const QColor couleurs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // From these cases: a picture under 48 is never kept, one of 160 or more is kept at once and
    // ends the search, and between the two the first of the greatest width wins once all four are
    // tried; with 100 then 160, the second request ends it with 160.
    const Cas cas[] = {
        {"32 rejected, the first 120 kept over the second, 256 wins", {32, 120, 120, 256}, 256, Qt::yellow, 4},
        {"equal widths keep the earlier", {32, 120, 120, 0}, 120, Qt::green, 4},
        {"a first one 180 wide ends the search", {180, 256, 256, 256}, 180, Qt::red, 1},
        {"exactly 160 ends the search", {100, 160, 256, 256}, 160, Qt::green, 2},
        {"47 is too small, 48 is enough", {47, 48, 0, 0}, 48, Qt::green, 4},
        {"statuses, transport errors and non-images move on", {-1, 0, -2, 64}, 64, Qt::yellow, 4},
        {"nothing acceptable", {-1, 0, -2, 20}, 0, QColor(), 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ClientTable client;
        // Width 0 registers nothing, so the client's default answer comes back; the 404 carries a
        // valid 200-wide PNG, so only its status can turn it away.
        for (int i = 0; i < 4; ++i) {
            const QString url = adresses.at(i).toString();
            const int l = c.largeurs.at(i);
            if (l > 0)
                client.repondre(url, png(l, couleurs[i]));
            else if (l == -1)
                client.repondre(url, png(200), 404);
            else if (l == -2)
                client.repondre(url, "<html></html>");
        }
        // Nothing when no candidate is acceptable, as in the last case, where 20 is under 48.
        const std::optional<QImage> meilleure = Logos::meilleur(adresses, client);
        EXPECT_EQ(meilleure ? meilleure->width() : 0, c.retenue);
        if (meilleure) {
            EXPECT_EQ(couleurDe(*meilleure), c.couleur);
        }
        ASSERT_EQ(client.demandes.size(), c.demandes);
        // Every request carries a six-second timeout and exactly one header, the user agent.
        for (const tt::HttpRequest& r : client.demandes) {
            EXPECT_EQ(r.timeout, std::chrono::milliseconds(6000));
            ASSERT_EQ(r.headers.size(), 1);
            EXPECT_EQ(r.headers.first().first, "User-Agent");
            EXPECT_EQ(r.headers.first().second, "Mozilla/5.0 (Macintosh) TesmoraTemplate");
        }
    }
}

TEST_F(LogosTest, ADownloadWritesThePictureAsPngUnderTheVendorName)
{
    // The local client sends each candidate to this server with its host as the first path
    // segment, as the expected paths below show.
    tt::test::ServeurHttp serveur;
    tt::test::ClientLocal client(serveur);
    // The site has no icon, www. answers an error, the first service a small
    // picture, the second an icon file whose widest picture is 128.
    serveur.repondre(QStringLiteral("/www.native-instruments.com/apple-touch-icon.png"), 500, "panne");
    serveur.repondre(QStringLiteral("/www.google.com/s2/favicons?domain=native-instruments.com&sz=256"), 200, png(32));
    serveur.repondre(QStringLiteral("/icons.duckduckgo.com/ip3/native-instruments.com.ico"), 200,
                     ico({{16, Qt::red}, {128, Qt::green}}));

    // Downloads are made off the main thread, as the completion makes them.
    const auto telecharger = [](tt::IHttpClient& c) {
        return std::async(std::launch::async, [&c] {
                   return Logos::telecharger(QStringLiteral("Native Instruments"), QStringLiteral("native-instruments.com"), c);
               }).get();
    };
    ASSERT_TRUE(telecharger(client));
    // All four candidates are asked because none reached 160; the icon file's 128 beats the
    // service's 32, and the 500 counts as no answer.
    EXPECT_EQ(serveur.chemins(),
              (QStringList{QStringLiteral("/native-instruments.com/apple-touch-icon.png"),
                           QStringLiteral("/www.native-instruments.com/apple-touch-icon.png"),
                           QStringLiteral("/www.google.com/s2/favicons?domain=native-instruments.com&sz=256"),
                           QStringLiteral("/icons.duckduckgo.com/ip3/native-instruments.com.ico")}));
    // The server hands header names over in lower case.
    EXPECT_EQ(serveur.requetes().first().entetes.value("user-agent"), "Mozilla/5.0 (Macintosh) TesmoraTemplate");
    QFile ecrit(telecharge(QStringLiteral("Native Instruments.png")));
    ASSERT_TRUE(ecrit.open(QIODevice::ReadOnly));
    const QByteArray octets = ecrit.readAll();
    // The file is PNG although the winning body was an icon file.
    EXPECT_TRUE(octets.startsWith("\x89PNG"));
    const QImage relue = QImage::fromData(octets, "PNG");
    EXPECT_EQ(relue.width(), 128);
    EXPECT_EQ(couleurDe(relue), QColor(Qt::green));

    // A body past the cap counts as no answer; a replaced file is replaced whole.
    tt::test::ServeurHttp autre;
    tt::test::ClientLocal clientAutre(autre);
    autre.repondre(QStringLiteral("/native-instruments.com/apple-touch-icon.png"), 200,
                   png(200) + QByteArray(Logos::kTailleMax, '\0'));
    autre.repondre(QStringLiteral("/www.native-instruments.com/apple-touch-icon.png"), 200, png(64, Qt::blue));
    ASSERT_TRUE(telecharger(clientAutre));
    EXPECT_EQ(QImage(telecharge(QStringLiteral("Native Instruments.png"))).width(), 64);
    // Only the one file remains in the download folder, nothing left beside it from the write.
    EXPECT_EQ(QDir(Logos::dossierAuto()).entryList(QDir::Files), QStringList{QStringLiteral("Native Instruments.png")});
}

TEST_F(LogosTest, CompletionFetchesOnlyTheMissingLogosOfKnownVendorsAndRunsOneAtATime)
{
    tt::test::ServeurHttp serveur;
    // The completion finds its client as a service, so the local client is installed for the
    // test's scope.
    tt::ScopedServices scope;
    scope.install<tt::IHttpClient>(std::make_shared<tt::test::ClientLocal>(serveur));
    serveur.repondre(QStringLiteral("/native-instruments.com/apple-touch-icon.png"), 200, png(180, Qt::green));
    serveur.repondre(QStringLiteral("/heavyocity.com/apple-touch-icon.png"), 200, png(180, Qt::green));
    // Soundiron has a logo of the user's already; Arturia has none anywhere.
    ecrire(utilisateur(QStringLiteral("Soundiron.png")), png(64, Qt::red));

    Logos logos;
    QSignalSpy version(&logos, &Logos::versionChanged);
    // Nothing yet for this vendor; that absence is kept, then looked up again once the download
    // lands.
    EXPECT_TRUE(logos.image(QStringLiteral("Native Instruments")).isNull());
    // Of these names the two fixed-tile names are never fetched, the unknown vendor has no domain
    // and the one with a user logo is skipped, leaving this vendor and the one with nothing
    // anywhere.
    logos.completer({QStringLiteral("Apple"), QStringLiteral("Alchemy"), QStringLiteral("Vendeur Inconnu"),
                     QStringLiteral("Native Instruments"), QStringLiteral("Soundiron"), QStringLiteral("Arturia")},
                    false);
    // completer starts the run and returns at once.
    EXPECT_TRUE(logos.enCours());
    // A call during a run is dropped, not queued.
    logos.completer({QStringLiteral("Heavyocity")}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logos.enCours(); }, 20000));
    // One versionChanged for the whole run, not one per logo.
    EXPECT_EQ(version.size(), 1);
    EXPECT_EQ(logos.version(), 1);
    // The name that was absent is looked up again after its download.
    EXPECT_EQ(couleurDe(logos.image(QStringLiteral("Native Instruments"))), QColor(Qt::green));

    QStringList hotes;
    for (const QString& chemin : serveur.chemins())
        hotes << chemin.section(u'/', 1, 1);
    hotes.removeDuplicates();
    hotes.sort();
    // Arturia tried every candidate and failed; nothing for Apple, Alchemy, the
    // unknown vendor, Soundiron, nor Heavyocity (dropped).
    EXPECT_EQ(hotes, (QStringList{QStringLiteral("arturia.com"), QStringLiteral("icons.duckduckgo.com"),
                                  QStringLiteral("native-instruments.com"), QStringLiteral("www.arturia.com"),
                                  QStringLiteral("www.google.com")}));
    EXPECT_TRUE(logos.image(QStringLiteral("Arturia")).isNull());

    // Arturia is tried again at the next call; a forced refresh fetches Soundiron
    // too, but the user's logo still wins.
    const qsizetype avant = serveur.requetes().size();
    logos.completer({QStringLiteral("Arturia")}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logos.enCours(); }, 20000));
    // Four more requests: a failed vendor is not kept as failed, so every candidate is asked
    // again.
    EXPECT_EQ(serveur.requetes().size(), avant + 4);

    serveur.repondre(QStringLiteral("/soundiron.com/apple-touch-icon.png"), 200, png(180, Qt::blue));
    // A forced refresh downloads even though a user logo exists.
    logos.completer({QStringLiteral("Soundiron")}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logos.enCours(); }, 20000));
    EXPECT_TRUE(QFile::exists(telecharge(QStringLiteral("Soundiron.png"))));
    // The downloaded file exists now, yet the user folder is still read first.
    EXPECT_EQ(couleurDe(logos.image(QStringLiteral("Soundiron"))), QColor(Qt::red));

    // Nothing to fetch: no run starts.
    logos.completer({QStringLiteral("Native Instruments"), QStringLiteral("Apple")}, false);
    // Both names are settled, so completer starts nothing and enCours is false right after the
    // call.
    EXPECT_FALSE(logos.enCours());
}
