#pragma once

// The HTTP client: GET requests with a time-out, headers and a cap on the body.
//
// A request blocks the thread that makes it until the answer, an error, the
// time-out or a cancellation: call it from a worker thread, never from the main
// thread (QtHttpClient refuses a request made there, with a log line). Only "http" and "https" addresses are fetched; anything else is refused
// without touching the network. The time-out is the longest silence allowed
// between two pieces of the answer, as the platform's clients count it. A body
// longer than the cap is cut short and answered TooLarge, so a hostile server
// never makes the program hold more than the cap.
//
// The executable installs QtHttpClient; until something is installed, every
// request is refused, so that tests never reach the network unless they install a
// client themselves (they only fetch from a local server on 127.0.0.1).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <utility>

namespace tt {

class CancelToken;

struct HttpRequest {
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{30000};
    qint64 maxBodyBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
    enum class Outcome {
        Ok,             // an answer came: status and body hold it (any status)
        TransportError, // no answer: name resolution, connection, TLS, protocol
        Timeout,        // the server stayed silent longer than the time-out
        TooLarge,       // the body went past the cap
        Refused,        // not an http or https address, made on the main thread, or no client installed
        Cancelled,      // the token was cancelled
    };

    Outcome outcome = Outcome::TransportError;
    int status = 0;     // HTTP status when Ok
    QByteArray body;    // when Ok
    QString error;      // what went wrong, for logs

    bool ok() const { return outcome == Outcome::Ok; }
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Fetches the address; blocks the calling thread (never the main thread).
    virtual HttpResponse get(const HttpRequest& request, const CancelToken* token = nullptr) = 0;
};

// Qt's network stack, one access manager per request in the calling thread. The
// protocol's default cache policy; redirects followed unless they go from https
// to http.
class QtHttpClient final : public IHttpClient {
public:
    HttpResponse get(const HttpRequest& request, const CancelToken* token = nullptr) override;
};

// Refuses every request.
class AbsentHttpClient final : public IHttpClient {
public:
    HttpResponse get(const HttpRequest& request, const CancelToken* token = nullptr) override;
};

// Whether the address may be fetched (http or https with a host).
bool isFetchable(const QUrl& url);

// The client installed in the registry, else AbsentHttpClient.
IHttpClient& http();

} // namespace tt
