#pragma once

// The bench of the build run's tests: a temporary home, the simulated desktop in
// virtual time with Logic (its project "Essai" open unless a test says otherwise),
// a builder whose log, progress and questions are recorded, the recording
// operations on Logic's tracks and stacks, and recording writers for the SINE
// patches, the Kontakt templates and the fingerprints.

#include "builder/buildrun.h"

#include "automation/axlecture.h"
#include "automation/builderror.h"
#include "automation/logicactif.h"
#include "automation/logicbuilder.h"
#include "library/familles.h"
#include "library/services.h"
#include "patches/patchssine.h"
#include "project/bilan.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "simdesktop/simlogic.h"
#include "support/logichooks.h"
#include "support/logicinstallee.h"
#include "support/operationsfake.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace banc {

using namespace tt;
using Language = sim::SimLogic::Language;

// How a run ended: its report, or the error it threw.
struct Fin {
    enum class Genre { Rapport, Message, Stop, Annule, Autre } genre = Genre::Autre;
    BuildReport rapport;
    QString texte;   // the error's description

    bool aRapport() const { return genre == Genre::Rapport; }
    friend bool operator==(const Fin&, const Fin&) = default;
};

inline Fin message(const QString& texte)
{
    return {Fin::Genre::Message, {}, texte};
}
inline Fin stop()
{
    return {Fin::Genre::Stop, {}, QStringLiteral("Arrêté (Échap).")};
}
inline Fin annule()
{
    return {Fin::Genre::Annule, {}, {}};
}

inline Fin fin(const std::exception_ptr& e, const BuildReport& rapport)
{
    if (!e)
        return {Fin::Genre::Rapport, rapport, {}};
    try {
        std::rethrow_exception(e);
    } catch (const BuildError& b) {
        return {b.isStop() ? Fin::Genre::Stop : Fin::Genre::Message, {}, b.description()};
    } catch (const TaskCancelled&) {
        return annule();
    } catch (const RunError& r) {
        return {Fin::Genre::Autre, {}, r.description()};
    } catch (...) {
    }
    return {};
}

inline std::ostream& operator<<(std::ostream& os, const Fin& f)
{
    os << int(f.genre) << ' ' << f.texte.toStdString();
    if (f.aRapport())
        os << " crees " << f.rapport.crees << " echecs [" << f.rapport.echecs.join(", ").toStdString() << "] piles "
           << f.rapport.piles << " remarques [" << f.rapport.remarques.join(" ; ").toStdString() << "] patches "
           << f.rapport.patchesEnregistres;
    return os;
}

// The run's five options.
struct Options {
    bool stacks = false;
    bool parBanque = false;
    bool stems = false;
    bool importStems = false;
    bool effets = false;
};

// The Kontakt templates' writer, counted.
class ModelesFaux final : public IModelesKontakt {
public:
    int preparer() override
    {
        ++appels;
        return ecrits;
    }
    int appels = 0;
    int ecrits = 0;
};

inline Patch patch(const QString& nom, const QString& banque = QStringLiteral("Alpha"), const QString& famille = QStringLiteral("violon"))
{
    return Patch(QStringLiteral("/p/") + nom + QStringLiteral(".patch"), QStringLiteral("Acme"), banque, nom, famille, 1);
}

inline Patch instrument(const QString& nom, const QString& source, const QString& editeur = QStringLiteral("Acme"),
                        const QString& banque = QStringLiteral("Alpha"))
{
    return Patch(QStringLiteral("/i/") + nom, editeur, banque, nom, QStringLiteral("violon"), 2, QStringLiteral("Legato"), source,
                 QStringLiteral("/i/") + nom, true, QStringLiteral("Alpha (old)"));
}

inline BuildGroup groupe(const QString& cle, const QList<Patch>& patches)
{
    for (const Stem& s : Familles::stems())
        if (s.key == cle)
            return BuildGroup{s, patches};
    return BuildGroup{Stem{cle, cle, 110, {}}, patches};
}

// Calls as "op(arg, arg)".
inline QStringList ops(const QList<test::OperationsEnregistrees::Appel>& appels)
{
    QStringList out;
    for (const auto& a : appels)
        out << a.texte();
    return out;
}

// An installed Logic in the Applications folder.
using test::logicInstallee;

class Banc {
public:
    struct Reglage {
        bool logic = true;          // Logic runs
        bool projetOuvert = true;   // with its project "Essai" open
        Language langue = Language::French;
        // Virtual time after the real time, so that Logic's saves come after the
        // files the program wrote (their dates are real ones).
        bool horlogeReelle = false;
    };

    Banc() : Banc(Reglage{}) {}
    explicit Banc(Reglage reglage)
    {
        if (reglage.horlogeReelle) {
            const qint64 retard = desk.clock().now().msecsTo(QDateTime::currentDateTime());
            if (retard > 0)
                desk.clock().advance(std::chrono::milliseconds(retard + 3600 * 1000));
        }
        test::livrerPeriodiquement(desk.clock());
        m_scope.install<IModelesKontakt>(modeles);
        // The Logic lookup the executable installs.
        m_scope.install<IApplicationsLogic>(std::make_shared<ApplicationsLogicDossier>());
        b.progress = [this](const QString& ligne) {
            {
                std::lock_guard lock(m_mutex);
                m_progres << ligne;
                m_sansCacheAuProgres << b.sansCache;
            }
            if (surProgres)
                surProgres(ligne);
        };
        if (reglage.logic)
            logic = std::make_unique<sim::SimLogic>(desk, sim::SimLogic::Options{.language = reglage.langue, .projectOpen = reglage.projetOuvert});
    }

    // What the preparation writes, recorded: the SINE reference is looked up, the
    // SINE patches written (those named in sineEchecs fail), the fingerprints asked.
    BuildRun::Atelier atelier()
    {
        return BuildRun::Atelier{
            [this] {
                ++referencesCherchees;
                return std::optional<QString>(QStringLiteral("/ref/VK SINE.patch"));
            },
            [this](const Patch& p, const std::optional<QString>& reference) -> QString {
                sineDemandes << p.name + QStringLiteral(" @ ") + reference.value_or(QString());
                if (pendantSINE)
                    pendantSINE(p);
                if (sineEchecs.contains(p.name))
                    throw PatchsSINE::Erreur(PatchsSINE::Erreur::Cas::identifiant);
                return QStringLiteral("/Patches/") + p.name + QStringLiteral(".patch");
            },
            [this](const Patch& p) -> std::optional<Empreinte::Preparation> {
                empreintesDemandees << p.name;
                if (empreintes.contains(p.name))
                    return empreintes.value(p.name);
                return std::nullopt;
            },
        };
    }

    Fin lancer(const QList<BuildGroup>& groupes, Options o = {}, const QSet<QString>& doublons = {})
    {
        return lancer(groupes, o, doublons, atelier());
    }
    Fin lancer(const QList<BuildGroup>& groupes, Options o, const QSet<QString>& doublons, BuildRun::Atelier a)
    {
        BuildReport rapport;
        std::exception_ptr e;
        try {
            rapport = BuildRun(b, ops, std::move(a)).run(groupes, o.stacks, o.parBanque, o.stems, o.importStems, o.effets, doublons);
        } catch (...) {
            e = std::current_exception();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return fin(e, rapport);
    }

    QStringList progres() const
    {
        std::lock_guard lock(m_mutex);
        return m_progres;
    }
    // Whether the builder's sansCache was set when each progress line came.
    QList<bool> sansCacheAuProgres() const
    {
        std::lock_guard lock(m_mutex);
        return m_sansCacheAuProgres;
    }
    // The log without the connection's own "[logic]" lines.
    QStringList lignes() const
    {
        QStringList out;
        for (const QString& l : journal.textes())
            if (!l.startsWith(QStringLiteral("[logic]")))
                out << l;
        return out;
    }
    // Logic's window titles, front to back.
    QStringList fenetres() const
    {
        QStringList out;
        if (!logic)
            return out;
        for (const AxElement& w : accessibility().attribute(accessibility().applicationElement(logic->pid()), ax::Windows).elements())
            out << str(w, ax::Title);
        return out;
    }

    test::TempHome home;
    sim::SimDesktop desk;
    std::unique_ptr<sim::SimLogic> logic;
    LogicBuilder b;
    test::Journal journal{b};
    test::Reponses reponses{b, {0, 0, 0}};
    test::OperationsEnregistrees ops{b};
    std::shared_ptr<ModelesFaux> modeles = std::make_shared<ModelesFaux>();

    int referencesCherchees = 0;
    QStringList sineEchecs;
    QStringList sineDemandes;
    std::function<void(const Patch&)> pendantSINE;
    std::function<void(const QString&)> surProgres;
    QHash<QString, Empreinte::Preparation> empreintes;
    QStringList empreintesDemandees;

private:
    ScopedServices m_scope;
    mutable std::mutex m_mutex;
    QStringList m_progres;
    QList<bool> m_sansCacheAuProgres;
};

} // namespace banc
