#pragma once

// Fakes of what the window state's runs call, for the tests of tests/state: the
// builder, the hosted Kontakt, the organiser, the SINE patch writer, the route,
// the key monitor and the overlay's panels. Each records what it was given; the
// builder and the organiser run on the run's worker thread and can be held there
// until the run is cancelled or the test lets them go.

#include "state/hud.h"
#include "state/services.h"

#include "automation/builderror.h"
#include "automation/logicbuilder.h"
#include "library/services.h"
#include "platform/input.h"

#include <QMap>
#include <QSet>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace fakes {

// Waits on the worker until the run is cancelled or the test lets it go; then
// throws what a cancelled wait throws.
inline void tenir(const tt::CancelToken& jeton, const std::atomic<bool>& libere)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!libere.load() && !jeton.isCancelled() && std::chrono::steady_clock::now() < limite)
        jeton.waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    if (jeton.isCancelled())
        throw tt::TaskCancelled();
}

class Constructeur final : public tt::IConstructeur {
public:
    // What one call was given.
    struct Appel {
        QList<BuildGroup> groupes;
        OptionsConstruction options;
        QSet<QString> doublons;
        bool genererPatches = false;
        std::optional<QString> projetAOuvrir;
        std::optional<QString> fichierDirect;
    };
    struct AppelRanger {
        QList<PisteRangee> pistes;
        bool parBanque = false;
        bool stems = false;
    };

    BuildReport rapport;
    // Thrown instead of answering, when set.
    std::function<void()> echec;
    // Runs on the worker with the run's builder, before the answer (driver steps).
    std::function<void(LogicBuilder&)> pendant;
    // Held on the worker until the run is cancelled or libere is set.
    bool tenu = false;
    std::atomic<bool> libere{false};
    std::atomic<bool> demarre{false};
    QStringList lignes;   // logged through the builder, in order
    QStringList etapes;   // reported as progress

    QList<Appel> appels;
    QList<AppelRanger> appelsRanger;

    BuildReport construire(LogicBuilder& builder, const QList<BuildGroup>& groupes, const OptionsConstruction& options,
                           const QSet<QString>& doublons) override
    {
        {
            std::lock_guard verrou(m_mutex);
            appels.append({groupes, options, doublons, builder.genererPatches, builder.projetAOuvrir,
                           builder.fichierDirect});
        }
        return repondre(builder);
    }

    BuildReport ranger(LogicBuilder& builder, const QList<PisteRangee>& pistes, bool parBanque, bool stems) override
    {
        {
            std::lock_guard verrou(m_mutex);
            appelsRanger.append({pistes, parBanque, stems});
        }
        return repondre(builder);
    }

private:
    BuildReport repondre(LogicBuilder& builder)
    {
        for (const QString& l : lignes)
            builder.log(l);
        for (const QString& e : etapes)
            builder.progress(e);
        demarre = true;
        if (pendant)
            pendant(builder);
        if (tenu) {
            tenir(builder.task, libere);
            if (builder.stopRequested.load())
                throw BuildError::stop();
        }
        if (echec)
            echec();
        return rapport;
    }

    std::mutex m_mutex;
};

class Kontakt final : public tt::IKontaktIntegre {
public:
    bool estDisponible = true;
    ResultatLot resultat;
    // Answers at once (inside lot()) unless held; a held batch answers on finir().
    bool tenu = false;
    QStringList lignes;

    int appels = 0;
    QList<Patch> patches;
    tt::CancelToken annulation;

    bool disponible() const override { return estDisponible; }

    void lot(const QList<Patch>& liste, std::function<void(const QString&)> log,
             std::function<void(qint64, qint64, const QString&)> etape, tt::CancelToken jeton,
             std::function<void(const ResultatLot&)> fin) override
    {
        ++appels;
        patches = liste;
        annulation = jeton;
        m_etape = std::move(etape);
        m_fin = std::move(fin);
        for (const QString& l : lignes)
            log(l);
        for (qsizetype i = 0; i < liste.size(); ++i)
            m_etape(i + 1, liste.size(), liste.at(i).name);
        if (!tenu)
            finir();
    }

    void finir()
    {
        if (m_fin)
            m_fin(resultat);
    }

private:
    std::function<void(qint64, qint64, const QString&)> m_etape;
    std::function<void(const ResultatLot&)> m_fin;
};

class Organisateur final : public tt::IOrganisateur {
public:
    ProjetBilan bilan;
    std::function<void()> echec;
    bool tenu = false;
    std::atomic<bool> libere{false};
    std::atomic<bool> demarre{false};
    QStringList lignes;
    QStringList etapes;

    int appels = 0;
    ProjetOptions options;
    QList<StemDef> stems;
    QList<Classement> classes; // what the classifier answered for classerCeci
    QStringList classerCeci;

    ProjetBilan ranger(const ProjetOptions& o, const QList<StemDef>& s, const Classification& classer,
                       std::function<void(const QString&)> log, std::function<void(const QString&)> progress,
                       const tt::CancelToken& jeton) override
    {
        ++appels;
        options = o;
        stems = s;
        classes = classer(classerCeci);
        for (const QString& l : lignes)
            log(l);
        for (const QString& e : etapes)
            progress(e);
        demarre = true;
        if (tenu)
            tenir(jeton, libere);
        if (echec)
            echec();
        return bilan;
    }
};

class SINE final : public tt::IPatchsSINE {
public:
    std::optional<QString> ref = QStringLiteral("/ref/VK SINE.patch");
    // Instruments (by name) that cannot be made, with the error text.
    QMap<QString, QString> echecs;
    // Where a made patch goes: this folder / name + ".patch".
    QString dossier = QStringLiteral("/sine");

    int references = 0;
    QList<std::optional<QString>> referencesRecues;
    QStringList faits;

    std::optional<QString> reference() override
    {
        ++references;
        return ref;
    }

    FabricationSINE fabriquer(const Patch& patch, const std::optional<QString>& reference) override
    {
        referencesRecues.append(reference);
        if (echecs.contains(patch.name))
            return FabricationSINE{std::nullopt, echecs.value(patch.name)};
        faits.append(patch.name);
        return FabricationSINE{dossier + u'/' + patch.name + QStringLiteral(".patch"), QString()};
    }
};

class Parcours final : public tt::IParcours {
public:
    bool estComplet = false;
    bool complet() const override { return estComplet; }
};

// Counts the library loads: every load starts the preparation of the Kontakt
// template patches beside it, a job on Qt's global pool that may end well after
// the load has shown.
class ModelesKontakt final : public tt::IModelesKontakt {
public:
    std::atomic<int> preparations{0};
    // Runs on the pool before each preparation is counted (a slow preparation);
    // set it before the loads it is for start.
    std::function<void()> avant;
    int preparer() override
    {
        if (avant)
            avant();
        ++preparations;
        return 0;
    }
};

// A key monitor the test presses keys into (main thread).
class Touches final : public tt::IKeyMonitor {
public:
    int addKeyDownMonitor(Handler handler) override
    {
        m_handlers.insert(++m_suivant, std::move(handler));
        return m_suivant;
    }
    void removeMonitor(int token) override { m_handlers.remove(token); }

    int actifs() const { return m_handlers.size(); }
    void presser(quint16 code, qint64 pid)
    {
        const auto handlers = m_handlers;
        for (const auto& h : handlers)
            h(tt::KeyDownSeen{code, 0, pid});
    }

private:
    QMap<int, Handler> m_handlers;
    int m_suivant = 0;
};

// The overlay's panels, recorded.
class Panneaux final : public IFabriquePanneaux {
public:
    QList<ContenuPanneau> montres;
    int visibles = 0;

    std::unique_ptr<IPanneau> montrer(const ContenuPanneau& contenu) override
    {
        montres.append(contenu);
        return std::make_unique<Panneau>(visibles);
    }

private:
    class Panneau final : public IPanneau {
    public:
        explicit Panneau(int& visibles) : m_visibles(visibles) { ++m_visibles; }
        ~Panneau() override { --m_visibles; }

    private:
        int& m_visibles;
    };
};

} // namespace fakes
