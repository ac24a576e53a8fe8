/*
 * Fetches an address with Qt's network stack while blocking a worker thread. The request is
 * checked first, then a local event loop runs until the reply finishes, while signal handlers cap
 * the body and a timer watches the cancel token, each aborting the reply when it trips. The flags
 * those handlers set are then checked in order (cancelled, too large, time-out, answered, else
 * transport error) to pick the outcome. http() returns the registry's client, else one that
 * refuses everything.
 */
#include "platform/http.h"

#include "platform/clock.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <memory>

namespace tt {

namespace {

HttpResponse refused(const QString& why)
{
    HttpResponse out;
    out.outcome = HttpResponse::Outcome::Refused;
    out.error = why;
    return out;
}

} // namespace

bool isFetchable(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

HttpResponse QtHttpClient::get(const HttpRequest& request, const CancelToken* token)
{
    if (!isFetchable(request.url))
        return refused(QStringLiteral("not an http or https address: %1").arg(request.url.toString()));
    // Waiting here would freeze the interface: a caller's mistake, refused in every
    // build so that it shows at once.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        HttpResponse out = refused(QStringLiteral("HTTP request made on the main thread, refused: %1").arg(request.url.toString()));
        qWarning().noquote() << out.error;
        return out;
    }

    HttpResponse out;
    if (token && token->isCancelled()) {
        out.outcome = HttpResponse::Outcome::Cancelled;
        return out;
    }

    QNetworkAccessManager manager;
    QNetworkRequest req(request.url);
    // At least 1 ms, so a zero or negative time-out never reaches Qt as 0, which disables the
    // time-out.
    req.setTransferTimeout(int(std::max<qint64>(1, request.timeout.count())));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(name, value);

    QEventLoop loop;
    std::unique_ptr<QNetworkReply> reply(manager.get(req));
    QByteArray body;
    bool tooLarge = false;
    bool cancelled = false;
    // A negative cap counts as 0, so any body byte then makes the answer TooLarge.
    const qint64 cap = std::max<qint64>(0, request.maxBodyBytes);

    auto trop = [&] {
        tooLarge = true;
        reply->abort();
    };
    // Aborts from the announced Content-Length before any byte is read: with the 8 MiB default, a
    // declared 9 MiB body stops at once.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant longueur = reply->header(QNetworkRequest::ContentLengthHeader);
        if (longueur.isValid() && longueur.toLongLong() > cap)
            trop();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (tooLarge || cancelled)
            return;
        // Checked before reading, so body never holds more than the cap: with cap 100, 60 bytes
        // held and 50 available, 110 > 100 aborts instead of reading.
        if (body.size() + reply->bytesAvailable() > cap) {
            trop();
            return;
        }
        body += reply->readAll();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Cancellation has no signal, so the token is polled every 50 ms, only when one is given; the
    // abort then ends the loop through finished.
    QTimer veille;
    if (token) {
        veille.setInterval(50);
        QObject::connect(&veille, &QTimer::timeout, &loop, [&] {
            if (token->isCancelled() && !reply->isFinished()) {
                cancelled = true;
                reply->abort();
            }
        });
        veille.start();
    }
    // Skipped when the reply has already finished, since its finished signal would not come again
    // to quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    veille.stop();

    if (cancelled) {
        out.outcome = HttpResponse::Outcome::Cancelled;
        return out;
    }
    // Bytes left unread after the last readyRead still count toward the cap; a closed reply has
    // none.
    const qint64 reste = reply->isOpen() ? reply->bytesAvailable() : 0;
    if (!tooLarge && body.size() + reste > cap)
        tooLarge = true;
    if (tooLarge) {
        out.outcome = HttpResponse::Outcome::TooLarge;
        out.error = QStringLiteral("body longer than %1 bytes").arg(cap);
        return out;
    }
    if (reste > 0)
        body += reply->readAll();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError erreur = reply->error();
    if (erreur == QNetworkReply::OperationCanceledError || erreur == QNetworkReply::TimeoutError) {
        // Nothing else aborts the reply: the time-out did.
        out.outcome = HttpResponse::Outcome::Timeout;
        out.error = reply->errorString();
        return out;
    }
    // Any HTTP status, 404 or 500 included, is Ok here; callers judge out.status themselves.
    if (status.isValid() && status.toInt() > 0) {
        out.outcome = HttpResponse::Outcome::Ok;
        out.status = status.toInt();
        out.body = body;
        return out;
    }
    // No status means no answer came, so only the reply's error text is kept.
    out.outcome = HttpResponse::Outcome::TransportError;
    out.error = reply->errorString();
    return out;
}

HttpResponse AbsentHttpClient::get(const HttpRequest& request, const CancelToken*)
{
    return refused(QStringLiteral("no HTTP client: %1").arg(request.url.toString()));
}

IHttpClient& http()
{
    return service<IHttpClient, AbsentHttpClient>();
}

} // namespace tt
