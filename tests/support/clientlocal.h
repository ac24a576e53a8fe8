#pragma once

// An HTTP client for tests that fetch made-up https addresses (the vendor logos,
// the update feed): Qt's client with every host sent to the local server,
// https://host/path becoming http://127.0.0.1:port/host/path, so that nothing
// leaves the machine.

#include "platform/http.h"
#include "support/serveurhttp.h"

namespace tt::test {

class ClientLocal final : public tt::IHttpClient {
public:
    explicit ClientLocal(const ServeurHttp& serveur) : m_serveur(serveur) {}
    tt::HttpResponse get(const tt::HttpRequest& requete, const tt::CancelToken* arret) override
    {
        tt::HttpRequest local = requete;
        QString chemin = u'/' + requete.url.host() + requete.url.path();
        if (requete.url.hasQuery())
            chemin += u'?' + requete.url.query(QUrl::FullyEncoded);
        local.url = m_serveur.url(chemin);
        return m_reel.get(local, arret);
    }

private:
    const ServeurHttp& m_serveur;
    tt::QtHttpClient m_reel;
};

} // namespace tt::test
