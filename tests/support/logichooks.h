#pragma once

// Stand-ins for what a run's owner gives a LogicBuilder: a journal of its log
// lines, a recorder of the overlay's instructions and scripted answers to its
// questions. Each keeps its state in a shared block, so that calls still queued
// to the main thread after a test ends do no harm.
//
//   LogicBuilder b;
//   test::Journal journal(b);                    // b.log
//   test::Consignes consignes(b);                // b.consigne
//   test::Reponses reponses(b, {0});             // b.demander: "Continuer"
//   test::livrerPeriodiquement(desk.clock());    // a driver on the main thread
//   b.ouvrirProjet(package);
//   EXPECT_EQ(test::etapes(), ...);              // the step log it wrote

#include "automation/logicbuilder.h"
#include "automation/steplog.h"
#include "platform/clock.h"
#include "platform/roots.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>
#include <optional>

namespace tt::test {

inline bool surFilPrincipal()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The builder's log lines, with the virtual time of each; thread-safe.
class Journal {
public:
    struct Ligne {
        QString texte;
        qint64 atMs = 0;
    };

    explicit Journal(LogicBuilder& builder)
    {
        builder.log = [etat = m_etat](const QString& ligne) {
            std::lock_guard lock(etat->mutex);
            etat->lignes << Ligne{ligne, tt::clock().monotonicMs()};
        };
    }

    QList<Ligne> lignes() const
    {
        std::lock_guard lock(m_etat->mutex);
        return m_etat->lignes;
    }
    QStringList textes() const
    {
        QStringList out;
        for (const Ligne& l : lignes())
            out << l.texte;
        return out;
    }

private:
    struct Etat {
        std::mutex mutex;
        QList<Ligne> lignes;
    };
    std::shared_ptr<Etat> m_etat = std::make_shared<Etat>();
};

// The overlay's instructions as they reach the main thread.
class Consignes {
public:
    struct Appel {
        std::optional<QString> texte;  // none: hidden
        qint64 atMs = 0;               // virtual time on arrival
        bool surFilPrincipal = false;
    };

    explicit Consignes(LogicBuilder& builder)
    {
        builder.consigne = [etat = m_etat](const std::optional<QString>& texte) {
            std::lock_guard lock(etat->mutex);
            etat->appels << Appel{texte, tt::clock().monotonicMs(), surFilPrincipal()};
        };
    }

    QList<Appel> appels() const
    {
        std::lock_guard lock(m_etat->mutex);
        return m_etat->appels;
    }
    QList<std::optional<QString>> textes() const
    {
        QList<std::optional<QString>> out;
        for (const Appel& a : appels())
            out << a.texte;
        return out;
    }

private:
    struct Etat {
        std::mutex mutex;
        QList<Appel> appels;
    };
    std::shared_ptr<Etat> m_etat = std::make_shared<Etat>();
};

// Answers the builder's questions on the spot with the scripted button indexes,
// one per question (-1, dismissed, once the script is spent). With retenir, the
// questions are recorded and left unanswered until repondre() is called (on any
// thread).
class Reponses {
public:
    struct Question {
        LogicBuilder::Question question;
        bool surFilPrincipal = false;
        qint64 frontmostPid = 0;       // the application in front when asked
    };

    Reponses(LogicBuilder& builder, QList<int> script, bool retenir = false)
    {
        m_etat->script = std::move(script);
        m_etat->retenir = retenir;
        builder.demander = [etat = m_etat](const LogicBuilder::Question& q, std::function<void(int)> repondre) {
            const std::optional<RunningApplication> front = workspace().frontmostApplication();
            std::unique_lock lock(etat->mutex);
            etat->questions << Question{q, surFilPrincipal(), front ? front->pid : 0};
            if (etat->retenir) {
                etat->enAttente = std::move(repondre);
                return;
            }
            const int bouton = etat->script.isEmpty() ? -1 : etat->script.takeFirst();
            lock.unlock();
            repondre(bouton);
        };
    }

    QList<Question> questions() const
    {
        std::lock_guard lock(m_etat->mutex);
        return m_etat->questions;
    }
    // Answers the question held back.
    void repondre(int bouton)
    {
        std::function<void(int)> r;
        {
            std::lock_guard lock(m_etat->mutex);
            r = std::exchange(m_etat->enAttente, nullptr);
        }
        if (r)
            r(bouton);
    }

private:
    struct Etat {
        std::mutex mutex;
        QList<int> script;
        bool retenir = false;
        QList<Question> questions;
        std::function<void(int)> enAttente;
    };
    std::shared_ptr<Etat> m_etat = std::make_shared<Etat>();
};

// For a driver run on the main thread itself: delivers what was posted to the
// main thread every period of virtual time, so that a hook is seen at the virtual
// time it was posted, give or take a period.
inline void livrerPeriodiquement(VirtualClock& clock, std::chrono::milliseconds periode = std::chrono::milliseconds(100))
{
    clock.schedule(periode, [&clock, periode] {
        if (surFilPrincipal())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        livrerPeriodiquement(clock, periode);
    });
}

// The step log's lines ("etapes.txt" in the diagnostic folder) without their time.
inline QStringList etapes()
{
    QFile f(joinPath(steplog::diagnosticDir(), QStringLiteral("etapes.txt")));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << l.mid(l.indexOf(QLatin1String("] ")) + 2);
    return out;
}

} // namespace tt::test
