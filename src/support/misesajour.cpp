/*
 * Checks an https feed for a newer version, at most once a day unless forced. verifierMisesAJour
 * records the time, then starts a worker that fetches the feed with a ten-second timeout and a
 * size cap, and reads it with lireFlux. The completion shows the offer through proposer. A single
 * check lives in a mutex-guarded static slot: a new check replaces and cancels the previous one,
 * and aboutToQuit empties the slot through arreter. Versions are compared piece by piece as
 * decimal strings of any length.
 */
#include "support/misesajour.h"

#include "automation/run.h"
#include "platform/adresses.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/localisation.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>
#include <utility>

namespace MisesAJour {

namespace {

// The check in progress: its worker belongs to this slot, which the application's
// end empties (cancelling the request and waiting for the worker).
QMutex& verrou()
{
    // Guards the slot shared by verifierMisesAJour, enCours and arreter.
    static QMutex m;
    return m;
}

struct Verification {
    // The slot owns the worker: resetting the last reference cancels and waits, as the slot's
    // comments state.
    std::shared_ptr<tt::RunHandle> handle;
    // Set once the answer has been dealt with on the main thread (the offer shown).
    std::shared_ptr<std::atomic<bool>> fini;
};

Verification& travail()
{
    static Verification v;
    return v;
}

bool estHttps(const QUrl& u)
{
    // Rejects relative addresses, other schemes and "https:" addresses without a host.
    return u.isValid() && !u.isRelative() && u.scheme() == u"https" && !u.host().isEmpty();
}

QUrl lienParDefaut()
{
    const QUrl u = tt::Adresses::url(tt::Adresses::telechargement());
    // Falls back to the built-in address when the configured one is not https.
    return estHttps(u) ? u : QUrl(tt::Adresses::kTelechargementParDefaut);
}

// A piece of a version as digits without leading zeros ("" for 0): any length,
// compared without overflow.
QString chiffres(const QString& piece)
{
    // A piece holding any non-digit counts as "" (zero): "10b" gives "", "007" gives "7".
    for (const QChar c : piece)
        if (c < u'0' || c > u'9')
            return {};
    qsizetype i = 0;
    while (i < piece.size() && piece.at(i) == u'0')
        ++i;
    return piece.mid(i);
}

int comparer(const QString& a, const QString& b)
{
    // Without leading zeros, a longer digit string is the larger number. At equal length the
    // string order matches numeric order: "10" beats "9" on length, "12" beats "11" by compare.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

} // namespace

QUrl urlMisesAJour()
{
    const QString texte = tt::Adresses::misesAJour();
    return texte.isEmpty() ? QUrl() : QUrl(texte, QUrl::StrictMode);
}

QString versionActuelle()
{
    const QVariant v = VKApp::information().value(QStringLiteral("CFBundleShortVersionString"));
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
        return QStringLiteral("0");
    return v.toString();
}

bool plusRecente(const QString& a, const QString& b)
{
    // Empty parts are skipped, so "1..2" reads as "1.2". A missing piece is "" (zero), so "1.2"
    // equals "1.2.0" and gives false. "1.10" is newer than "1.9".
    const QStringList pa = a.split(u'.', Qt::SkipEmptyParts);
    const QStringList pb = b.split(u'.', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const int c = comparer(chiffres(pa.value(i)), chiffres(pb.value(i)));
        if (c != 0)
            return c > 0;
    }
    return false;
}

QString t(const QString& cle)
{
    // English, French, Spanish columns; a missing column falls back to English and a missing key
    // gives the key itself.
    static const QHash<QString, QStringList> table{
        {QStringLiteral("majTitre"), {QStringLiteral("%@ %@ is available"), QStringLiteral("%@ %@ est disponible"), QStringLiteral("%@ %@ está disponible")}},
        {QStringLiteral("telecharger"), {QStringLiteral("Download"), QStringLiteral("Télécharger"), QStringLiteral("Descargar")}},
        {QStringLiteral("plusTard"), {QStringLiteral("Later"), QStringLiteral("Plus tard"), QStringLiteral("Más tarde")}},
        {QStringLiteral("ignorer"), {QStringLiteral("Skip this version"), QStringLiteral("Ignorer cette version"), QStringLiteral("Omitir esta versión")}},
    };
    const auto it = table.constFind(cle);
    if (it == table.cend())
        return cle;
    return it->value(VKApp::langueCodeEntier(), it->value(0));
}

std::optional<Offre> lireFlux(const QByteArray& corps, const QString& versionCourante)
{
    // Any missing or malformed part gives none, and nothing is offered.
    if (corps.isEmpty())
        return std::nullopt;
    QJsonParseError erreur{};
    const QJsonDocument doc = QJsonDocument::fromJson(corps, &erreur);
    if (erreur.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue modele = doc.object().value(QStringLiteral("template"));
    if (!modele.isObject())
        return std::nullopt;
    const QJsonObject m = modele.toObject();
    if (!m.value(QStringLiteral("version")).isString())
        return std::nullopt;
    Offre offre;
    offre.version = m.value(QStringLiteral("version")).toString();
    // Only a strictly newer version is offered.
    if (!plusRecente(offre.version, versionCourante))
        return std::nullopt;
    const QVariant ignoree = tt::Defaults::value(kIgnoree);
    // A skipped version blocks only that exact string; a later version is offered again.
    if (ignoree.typeId() == QMetaType::QString && ignoree.toString() == offre.version)
        return std::nullopt;

    const QString code = tt::Defaults::stringValue(QStringLiteral("vkLang"), QStringLiteral("en"));
    // With vkLang "fr", "notes_fr" is looked up first, then "notes", then empty notes.
    const QJsonValue notesLangue = m.value(QStringLiteral("notes_") + code);
    const QJsonValue notes = m.value(QStringLiteral("notes"));
    offre.notes = notesLangue.isString() ? notesLangue.toString() : notes.isString() ? notes.toString() : QString();

    // The feed's link only when it is an https address with a host: a link of any
    // other kind (javascript:, file:, http:) never reaches the browser.
    const QJsonValue url = m.value(QStringLiteral("url"));
    const QUrl lien = url.isString() ? tt::Adresses::url(url.toString()) : QUrl();
    offre.lien = estHttps(lien) ? lien : lienParDefaut();
    return offre;
}

void proposer(const QString& version, const QString& notes, const QUrl& lien)
{
    tt::workspace().activate(QCoreApplication::applicationPid());
    tt::AlertRequest alerte;
    alerte.message = tt::formatPrintf(t(QStringLiteral("majTitre")), {QStringLiteral("TesmoraTemplate"), version});
    alerte.informativeText = notes;
    alerte.buttons = {t(QStringLiteral("telecharger")), t(QStringLiteral("plusTard")), t(QStringLiteral("ignorer"))};
    alerte.style = tt::AlertRequest::Style::Informational;
    // Button 0 downloads and button 2 skips this version; "Later" and any other answer do nothing.
    switch (tt::dialogs().alert(alerte)) {
    case 0:
        // The link is checked again here, since proposer takes any QUrl.
        tt::workspace().openUrl(estHttps(lien) ? lien : lienParDefaut());
        break;
    case 2:
        tt::Defaults::setValue(kIgnoree, version);
        break;
    default:
        break;
    }
}

void verifierMisesAJour(bool forcer)
{
    // Only an https feed is read; an empty address (a build that sets none) asks
    // nothing.
    const QUrl adresse = urlMisesAJour();
    if (!estHttps(adresse))
        return;
    const QDateTime maintenant = tt::clock().now();
    // forcer skips only the once-a-day test. For example, a check 23 hours after the last one
    // returns here.
    if (!forcer) {
        const std::optional<QDateTime> derniere = tt::Defaults::dateValue(kMaj);
        if (derniere && derniere->msecsTo(maintenant) < qint64(86400) * 1000)
            return;
    }
    // Recorded before the request, so a failed or cancelled check still counts for the day.
    tt::Defaults::setValue(kMaj, maintenant);

    tt::HttpRequest requete;
    requete.url = adresse;
    requete.headers = {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}};
    requete.timeout = std::chrono::seconds(10);
    requete.maxBodyBytes = kCorpsMax;
    const QString version = versionActuelle();
    // Shared between the worker, which fills offre, and the completion, which reads it and sets
    // fini.
    auto offre = std::make_shared<std::optional<Offre>>();
    auto fini = std::make_shared<std::atomic<bool>>(false);

    std::shared_ptr<tt::RunHandle> nouveau = tt::startRun(
        tt::CancelToken(),
        [requete, version, offre](const tt::CancelToken& arret) {
            // The cancel token is passed, so replacing or stopping the check can cut the request
            // short.
            const tt::HttpResponse r = tt::http().get(requete, &arret);
            // A cut body (TooLarge), a time-out or a cancellation offers nothing;
            // the status is not looked at: a page that is not the feed fails to parse.
            if (r.outcome != tt::HttpResponse::Outcome::Ok || arret.isCancelled())
                return;
            *offre = lireFlux(r.body, version);
        },
        [offre, fini](std::exception_ptr) {
            if (*offre)
                proposer((*offre)->version, (*offre)->notes, (*offre)->lien);
            fini->store(true);
        });

    Verification precedente;
    {
        QMutexLocker lock(&verrou());
        // Only the swap happens under the lock. The old handle is released afterwards, so waiting
        // for its worker never holds the mutex.
        precedente = std::exchange(travail(), Verification{std::move(nouveau), fini});
    }
    // A check still running is replaced: its request is cancelled.
    precedente.handle.reset();

    // The application's end cancels the request and waits for the worker.
    static bool relie = false;
    // Connected once only, and only when an application exists; a call made before it exists tries
    // again on the next check.
    if (!relie && QCoreApplication::instance()) {
        relie = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { arreter(); });
    }
}

bool enCours()
{
    QMutexLocker lock(&verrou());
    // In progress means a handle is held and its completion has not yet run.
    return travail().handle && !travail().fini->load();
}

void arreter()
{
    Verification v;
    {
        QMutexLocker lock(&verrou());
        // Emptied under the lock and released outside it, as in verifierMisesAJour.
        v = std::exchange(travail(), Verification{});
    }
    v.handle.reset();
}

} // namespace MisesAJour
