#include "ui/differe.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QThread>

void Differe::lancer(std::chrono::milliseconds delai, std::function<void()> action)
{
    annuler();
    m_attente = true;
    const quint64 numero = *m_numero;
    const std::weak_ptr<quint64> vivant = m_numero;
    tt::clock().schedule(delai, [this, vivant, numero, action = std::move(action)] {
        // The object lives as long as its number; both are only touched on the main
        // thread. The clock may call from another thread (virtual time advanced by
        // a run's wait): the action then goes to the main thread.
        const auto faire = [this, vivant, numero, action] {
            if (vivant.lock())
                echeance(numero, action);
        };
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() == application->thread())
            faire();
        else
            QMetaObject::invokeMethod(application, faire, Qt::QueuedConnection);
    });
}

void Differe::annuler()
{
    ++*m_numero;
    m_attente = false;
}

void Differe::echeance(quint64 numero, const std::function<void()>& action)
{
    if (numero != *m_numero || !m_attente)
        return;
    m_attente = false;
    action();
}
