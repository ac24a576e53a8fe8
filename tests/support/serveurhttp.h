#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests, serving in its own thread so
// that a client may block the test's thread while it answers. Each path (with its
// query) is given an answer: a status and a body, or silence (the server reads the
// request and never answers), or a hang-up (the connection closes without an
// answer). Every request is recorded with its headers.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <memory>

class QThread;

namespace tt::test {

class ServeurHttp {
public:
    struct Reponse {
        int status = 200;
        QByteArray corps;
        QByteArray type = QByteArrayLiteral("application/octet-stream");
        enum class Genre { normale, silence, raccroche, sansLongueur } genre = Genre::normale;
    };
    struct Requete {
        QString chemin; // path and query, as sent
        QHash<QByteArray, QByteArray> entetes; // lower-case names
    };

    ServeurHttp();
    ~ServeurHttp();
    ServeurHttp(const ServeurHttp&) = delete;
    ServeurHttp& operator=(const ServeurHttp&) = delete;

    // The answer for a path with its query ("/a.png", "/s2/favicons?domain=x&sz=256").
    // A path without an answer gets 404.
    void repondre(const QString& chemin, const Reponse& reponse);
    void repondre(const QString& chemin, int status, const QByteArray& corps);

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QUrl url(const QString& chemin) const;

    QList<Requete> requetes() const;
    QStringList chemins() const;

private:
    class Travailleur;
    friend class Travailleur;
    Reponse reponsePour(const QString& chemin) const;
    void noter(const Requete& requete);

    mutable QMutex m_verrou;
    QHash<QString, Reponse> m_reponses;
    QList<Requete> m_requetes;
    quint16 m_port = 0;
    QThread* m_thread = nullptr;
    Travailleur* m_travailleur = nullptr;
};

} // namespace tt::test
