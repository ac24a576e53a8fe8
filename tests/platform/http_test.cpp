// The HTTP client against a local server on 127.0.0.1: answers of any status,
// headers sent, the body cap, the time-out, refused addresses and cancellation.

#include "platform/clock.h"
#include "platform/http.h"
#include "platform/registry.h"

#include "support/serveurhttp.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {

using tt::HttpRequest;
using tt::HttpResponse;
using Outcome = HttpResponse::Outcome;

// A request from a worker thread, as the client must be called.
HttpResponse chercher(const HttpRequest& requete, const tt::CancelToken* arret = nullptr)
{
    // The client is built on the calling thread, but get runs on a worker thread, because calls
    // made from the main thread are refused (see the last test).
    tt::QtHttpClient client;
    return std::async(std::launch::async, [&] { return client.get(requete, arret); }).get();
}

HttpRequest requete(const QUrl& url)
{
    HttpRequest r;
    r.url = url;
    // A 3 s time-out keeps a broken exchange from stalling the test.
    r.timeout = std::chrono::milliseconds(3000);
    return r;
}

} // namespace

TEST(HttpClient, AnswersEveryStatusWithItsBodyAndSendsTheHeaders)
{
    tt::test::ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/ok"), 200, "bonjour");
    serveur.repondre(QStringLiteral("/erreur"), 500, "panne");

    HttpRequest r = requete(serveur.url(QStringLiteral("/ok")));
    // The header is looked up below under its lowercase name.
    r.headers = {{"User-Agent", "Agent de test"}};
    const HttpResponse ok = chercher(r);
    EXPECT_EQ(ok.outcome, Outcome::Ok);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "bonjour");
    ASSERT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(serveur.requetes().first().entetes.value("user-agent"), "Agent de test");

    const HttpResponse erreur = chercher(requete(serveur.url(QStringLiteral("/erreur"))));
    // A server error is still a completed exchange: the outcome is Ok and the status carries the
    // 500.
    EXPECT_EQ(erreur.outcome, Outcome::Ok);
    EXPECT_EQ(erreur.status, 500);
    const HttpResponse absent = chercher(requete(serveur.url(QStringLiteral("/rien"))));
    // An unregistered path gets a 404 from the test server, and that is also reported as Ok.
    EXPECT_EQ(absent.outcome, Outcome::Ok);
    EXPECT_EQ(absent.status, 404);
}

TEST(HttpClient, CutsABodyPastItsCapWhetherAnnouncedOrNot)
{
    tt::test::ServeurHttp serveur;
    // 200 KiB is well past the 64 KiB cap, both with a declared length (/annonce) and without one
    // (/flux).
    const QByteArray gros(200 * 1024, 'x');
    serveur.repondre(QStringLiteral("/annonce"), 200, gros);
    tt::test::ServeurHttp::Reponse sansLongueur;
    sansLongueur.corps = gros;
    sansLongueur.genre = tt::test::ServeurHttp::Reponse::Genre::sansLongueur;
    serveur.repondre(QStringLiteral("/flux"), sansLongueur);
    serveur.repondre(QStringLiteral("/juste"), 200, QByteArray(1000, 'y'));

    for (const char* chemin : {"/annonce", "/flux"}) {
        SCOPED_TRACE(chemin);
        HttpRequest r = requete(serveur.url(QString::fromLatin1(chemin)));
        r.maxBodyBytes = 64 * 1024;
        const HttpResponse reponse = chercher(r);
        // Once the cap is passed, the body is dropped entirely rather than truncated.
        EXPECT_EQ(reponse.outcome, Outcome::TooLarge);
        EXPECT_TRUE(reponse.body.isEmpty());
    }
    HttpRequest juste = requete(serveur.url(QStringLiteral("/juste")));
    juste.maxBodyBytes = 1000;
    // A body exactly at the cap is delivered whole.
    EXPECT_EQ(chercher(juste).body.size(), 1000);
}

TEST(HttpClient, ASilentServerTimesOutAndAHangUpIsATransportError)
{
    tt::test::ServeurHttp serveur;
    tt::test::ServeurHttp::Reponse silence;
    silence.genre = tt::test::ServeurHttp::Reponse::Genre::silence;
    serveur.repondre(QStringLiteral("/silence"), silence);
    tt::test::ServeurHttp::Reponse raccroche;
    raccroche.genre = tt::test::ServeurHttp::Reponse::Genre::raccroche;
    serveur.repondre(QStringLiteral("/raccroche"), raccroche);

    HttpRequest r = requete(serveur.url(QStringLiteral("/silence")));
    r.timeout = std::chrono::milliseconds(300);
    EXPECT_EQ(chercher(r).outcome, Outcome::Timeout);
    // A closed connection with no answer is a transport error, not a time-out.
    EXPECT_EQ(chercher(requete(serveur.url(QStringLiteral("/raccroche")))).outcome, Outcome::TransportError);
}

TEST(HttpClient, RefusesWhatIsNotHttpAndStopsWhenCancelled)
{
    // Only http URLs with a host are fetched. The file, ftp and data schemes, a URL with no host
    // and an empty URL are all refused.
    for (const char* adresse : {"file:///etc/passwd", "ftp://127.0.0.1/x", "data:text/plain,x", "http:///sans-hote", ""}) {
        SCOPED_TRACE(adresse);
        EXPECT_EQ(chercher(requete(QUrl(QString::fromLatin1(adresse)))).outcome, Outcome::Refused);
    }

    tt::test::ServeurHttp serveur;
    tt::test::ServeurHttp::Reponse silence;
    silence.genre = tt::test::ServeurHttp::Reponse::Genre::silence;
    serveur.repondre(QStringLiteral("/silence"), silence);
    tt::CancelToken arret;
    HttpRequest r = requete(serveur.url(QStringLiteral("/silence")));
    // The long time-out ensures the outcome comes from the cancel, not from the time-out.
    r.timeout = std::chrono::milliseconds(20000);
    std::future<HttpResponse> enCours = std::async(std::launch::async, [&] {
        tt::QtHttpClient client;
        return client.get(r, &arret);
    });
    // Waiting until the server has recorded the request makes the cancel hit a request already in
    // flight.
    while (serveur.requetes().isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    arret.cancel();
    EXPECT_EQ(enCours.get().outcome, Outcome::Cancelled);
}

TEST(HttpClient, NothingIsFetchedUntilAClientIsInstalled)
{
    tt::test::ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/ok"), 200, "bonjour");
    const HttpRequest r = requete(serveur.url(QStringLiteral("/ok")));
    // With no client installed, tt::http() refuses, and the server sees no request.
    EXPECT_EQ(tt::http().get(r).outcome, Outcome::Refused);
    EXPECT_TRUE(serveur.requetes().isEmpty());

    tt::ScopedServices scope;
    scope.install<tt::IHttpClient>(std::make_shared<tt::QtHttpClient>());
    // The installed client is called from a worker thread, as the main-thread rule requires.
    const HttpResponse ok = std::async(std::launch::async, [&] { return tt::http().get(r); }).get();
    EXPECT_EQ(ok.body, "bonjour");
}

namespace {
// The message handler is a plain function pointer and cannot capture, so the warnings go to this
// global list.
QStringList g_avertissements;
void capturer(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_avertissements << message;
}
} // namespace

TEST(HttpClient, ARequestOnTheMainThreadIsRefusedInEveryBuild)
{
    tt::test::ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/ok"), 200, "bonjour");
    ASSERT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());

    g_avertissements.clear();
    // The handler is swapped in only around the call and restored right after, so only this
    // request's messages are captured.
    const QtMessageHandler avant = qInstallMessageHandler(&capturer);
    tt::QtHttpClient client;
    const HttpResponse reponse = client.get(requete(serveur.url(QStringLiteral("/ok"))));
    qInstallMessageHandler(avant);

    EXPECT_EQ(reponse.outcome, Outcome::Refused);
    EXPECT_TRUE(reponse.error.contains(QStringLiteral("main thread"))) << reponse.error.toStdString();
    EXPECT_TRUE(reponse.body.isEmpty());
    // Exactly one message is logged, and it is the same text as the response's error.
    EXPECT_EQ(g_avertissements, QStringList{reponse.error});
    EXPECT_TRUE(serveur.requetes().isEmpty());
}
