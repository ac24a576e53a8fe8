/*
 * Runs the test HTTP server. A Travailleur lives on its own QThread and owns the listening
 * QTcpServer and every socket, while the test's thread sets answers and reads the record through
 * ServeurHttp. The two threads share only m_reponses and m_requetes, guarded by m_verrou. For each
 * connection the worker gathers bytes until the header block ends and parses the request line and
 * headers into a Requete. It records that request, looks up the answer by exact path, then writes
 * it, stays silent or hangs up.
 */
#include "support/serveurhttp.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace tt::test {

class ServeurHttp::Travailleur final : public QObject {
public:
    explicit Travailleur(ServeurHttp& serveur) : m_serveur(serveur) {}

    quint16 ecouter()
    {
        m_tcp = new QTcpServer(this);
        // Port 0 lets the system choose a free port, which serverPort reads back; only the
        // loopback address is listened on.
        m_tcp->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_tcp, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several pending connections, so all of them
            // are drained here.
            while (QTcpSocket* s = m_tcp->nextPendingConnection())
                accueillir(s);
        });
        return m_tcp->serverPort();
    }

private:
    void accueillir(QTcpSocket* s)
    {
        // Parented to the worker, so a socket still open when the server goes is deleted along
        // with the worker.
        s->setParent(this);
        // What the connection sent so far; once its head is whole, it is answered.
        struct Lecture {
            QByteArray recu;
            bool repondue = false;
        };
        // Shared by the lambda because readyRead may fire several times before the blank line
        // arrives; anything after the head, such as a body, is never read.
        auto lecture = std::make_shared<Lecture>();
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, lecture] {
            lecture->recu += s->readAll();
            const qsizetype fin = lecture->recu.indexOf("\r\n\r\n");
            // repondue keeps a connection from being answered twice when more data arrives after
            // its head.
            if (fin < 0 || lecture->repondue)
                return;
            lecture->repondue = true;
            const QList<QByteArray> lignes = lecture->recu.left(fin).split('\n');
            Requete r;
            // "GET /a.png?x=1 HTTP/1.1" splits into three words; the second, the path with its
            // query, is the key used to find the answer.
            const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
            r.chemin = QString::fromUtf8(premiere.value(1));
            for (qsizetype i = 1; i < lignes.size(); ++i) {
                const QByteArray l = lignes.at(i).trimmed();
                const qsizetype deux = l.indexOf(':');
                // deux > 0 skips lines that have no colon or start with one. Names are lower-cased
                // so that a test's lookup does not depend on the client's case.
                if (deux > 0)
                    r.entetes.insert(l.left(deux).trimmed().toLower(), l.mid(deux + 1).trimmed());
            }
            m_serveur.noter(r);
            repondre(s, m_serveur.reponsePour(r.chemin));
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    void repondre(QTcpSocket* s, const Reponse& reponse)
    {
        using G = Reponse::Genre;
        // Nothing is written and the socket stays open, so the client waits until its own
        // time-out.
        if (reponse.genre == G::silence)
            return;
        if (reponse.genre == G::raccroche) {
            s->abort();
            s->deleteLater();
            return;
        }
        QByteArray texte = "HTTP/1.1 " + QByteArray::number(reponse.status) + " Statut\r\n";
        texte += "Content-Type: " + reponse.type + "\r\n";
        // sansLongueur leaves out Content-Length, so the client learns where the body ends only
        // when the connection closes.
        if (reponse.genre != G::sansLongueur)
            texte += "Content-Length: " + QByteArray::number(reponse.corps.size()) + "\r\n";
        texte += "Connection: close\r\n\r\n";
        texte += reponse.corps;
        s->write(texte);
        s->flush();
        s->disconnectFromHost();
    }

    ServeurHttp& m_serveur;
    QTcpServer* m_tcp = nullptr;
};

ServeurHttp::ServeurHttp()
{
    m_thread = new QThread;
    m_travailleur = new Travailleur(*this);
    m_travailleur->moveToThread(m_thread);
    m_thread->start();
    // Blocking: the constructor returns only once the worker is listening on its thread and m_port
    // is set, so url() and port() can be used at once.
    QMetaObject::invokeMethod(m_travailleur, [this] { m_port = m_travailleur->ecouter(); }, Qt::BlockingQueuedConnection);
}

ServeurHttp::~ServeurHttp()
{
    // The worker is deleted on its own thread, taking the server and any open sockets with it,
    // before that thread is stopped and joined.
    QMetaObject::invokeMethod(m_travailleur, [this] { delete m_travailleur; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void ServeurHttp::repondre(const QString& chemin, const Reponse& reponse)
{
    QMutexLocker garde(&m_verrou);
    m_reponses.insert(chemin, reponse);
}

void ServeurHttp::repondre(const QString& chemin, int status, const QByteArray& corps)
{
    Reponse r;
    r.status = status;
    r.corps = corps;
    repondre(chemin, r);
}

QUrl ServeurHttp::url(const QString& chemin) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(chemin));
}

QList<ServeurHttp::Requete> ServeurHttp::requetes() const
{
    QMutexLocker garde(&m_verrou);
    return m_requetes;
}

QStringList ServeurHttp::chemins() const
{
    QStringList out;
    for (const Requete& r : requetes())
        out << r.chemin;
    return out;
}

ServeurHttp::Reponse ServeurHttp::reponsePour(const QString& chemin) const
{
    QMutexLocker garde(&m_verrou);
    const auto it = m_reponses.constFind(chemin);
    if (it != m_reponses.constEnd())
        return *it;
    // Any path without a set answer gets a 404 with a short body and the default content type.
    Reponse r;
    r.status = 404;
    r.corps = "not found";
    return r;
}

void ServeurHttp::noter(const Requete& requete)
{
    QMutexLocker garde(&m_verrou);
    m_requetes.append(requete);
}

} // namespace tt::test
