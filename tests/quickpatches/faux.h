#pragma once

// Fakes for the quick-patches controller's tests: the readers and writers it
// calls (tt::IServicesRapides), its dialogues, and an environment that puts them
// in force with a temporary home, a virtual clock, the French interface and a
// disk index read from a given list of instruments.
//
// The fake writers write what a real one leaves (a folder at the destination), so
// that the controller's own existence tests see the patches made. A run can be
// held on its worker until the test lets it go. The hosted Kontakt's batch takes
// one instrument per turn of the event loop; the batch resave's work folders and
// bot record what they were asked, and fail where a test says.

#include "quickpatches/dialogues.h"
#include "quickpatches/etatsynthes.h"
#include "quickpatches/services.h"

#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "library/bibliotheque.h"
#include "library/editeurs.h"
#include "library/noms.h"
#include "automation/builderror.h"
#include "patches/patchssine.h"
#include "platform/localnotifications.h"
#include "platform/plist.h"
#include "platform/roots.h"
#include "readers/kontakterreur.h"

#include "simdesktop/simdesktop.h"
#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const InstrumentDisque& i, std::ostream* os)
{
    *os << "{" << i.chemin.toStdString() << " | " << i.lecteur.toStdString() << " | " << i.nom.toStdString() << "}";
}

namespace faux {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Makes a folder (a patch bundle) with its parents.
inline void bundle(const QString& chemin)
{
    QDir().mkpath(chemin);
}

inline InstrumentDisque instrument(const QString& nom, const QString& lecteur = QStringLiteral("Kontakt"),
                                   const QString& banque = QStringLiteral("Strings"),
                                   const QString& editeur = QStringLiteral("Acme"), bool empreinte = false)
{
    const QString chemin = lecteur == u"SINE" ? QStringLiteral("sine:") + nom
                                              : QStringLiteral("/Volumes/S/%1/%2/%3.nki").arg(editeur, banque, nom);
    return InstrumentDisque{chemin, lecteur, editeur, banque, nom, QString(), empreinte};
}

inline Synthes::Preset preset(const QString& nom, const QString& categorie = QStringLiteral("Keys"))
{
    Synthes::Preset p;
    p.nom = nom;
    p.categorie = categorie;
    return p;
}

inline NKS::Preset presetNKS(const QString& nom, bool format = true)
{
    NKS::Preset p;
    p.fichier = QStringLiteral("/Library/NKS/%1.nksf").arg(nom);
    p.nom = nom;
    p.categorie = QStringLiteral("Pads");
    if (format)
        p.format = NKS::Format::juceVST2;
    return p;
}

inline NKS::Banque banqueNKS(const QString& nom, const QStringList& presets, bool plugin = true, quint32 magic = 0x41636D65)
{
    NKS::Banque b;
    b.magic = magic;
    b.editeur = QStringLiteral("Acme");
    b.banque = nom;
    for (const QString& p : presets)
        b.presets << presetNKS(p);
    if (plugin)
        b.plugin = NKS::Plugin{magic, QStringLiteral("Acme Synth")};
    b.nouveaux = int(presets.size());
    return b;
}

// An application bundle whose Info.plist holds the entries given.
inline QString application(const QString& dossier, const QVariantMap& info,
                           tt::Plist::Format format = tt::Plist::Format::Xml)
{
    const QString app = tt::joinPath(dossier, QStringLiteral("Kontakt 8.app"));
    QDir().mkpath(app + QStringLiteral("/Contents"));
    EXPECT_TRUE(tt::Plist::writeFile(app + QStringLiteral("/Contents/Info.plist"), info, format).ok());
    return app;
}

// A Kontakt application of that short version ("" for none) in its own folder of
// the Applications root.
inline QString kontakt(const QString& sousDossier, const QString& version)
{
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.native-instruments.Kontakt8")}};
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    return application(tt::applicationsPath(sousDossier), info);
}

// Where the patch of a Kontakt instrument goes, its vendor resolved.
QString destinationKontakt(const InstrumentDisque& instrument);

// Holds a worker until the test lets it go (30 s at most).
class Porte {
public:
    void fermer() { m_ouverte = false; }
    void ouvrir() { m_ouverte = true; }
    void passer() const
    {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_ouverte.load() && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    std::atomic<bool> m_ouverte{true};
};

class Services : public tt::IServicesRapides {
public:
    // ---- Players
    QList<Synthes::Lecteur> installes;
    QMap<Synthes::Lecteur, QList<Synthes::Preset>> presetsLus;
    bool referenceLecteur = true;
    QMap<QString, QString> echecs; // name -> reason, for every writer
    Porte porteCreer;

    // ---- SINE
    std::optional<QString> reference = QStringLiteral("/ref/VK SINE.patch");
    Porte porteSine;

    // ---- NKS
    QList<NKS::Banque> banques;

    // ---- Logic's library (names)
    QStringList bibliotheque;

    // ---- Kontakt
    KontaktRapide::Tri tri;
    bool gabarit = true;
    std::optional<QString> kontakt;

    // ---- Kontakt 8 hosted
    bool integre = false;
    QList<QList<Patch>> lots; // the batches asked, in order

    // ---- The batch resave
    std::optional<QString> echecPreparation; // prepare throws ResaveError::notFound of it
    bool echecLancement = false;             // launchKontakt throws ResaveError::kontaktNoWindow
    int echecResave = 0;                     // that resave (from 1) throws ResaveError::timeout
    QSet<QString> sansJob;                   // roots prepare makes no job for
    QSet<QString> sansCopie;                 // instruments left out of their job's files
    Porte porteLancement;                    // holds launchKontakt
    QList<QList<ResaveItem>> preparations;
    QStringList journal;                     // "launch …", "resave …", "quit", in order
    QStringList sources;                     // the copies the Kontakt writer read
    std::atomic<int> surPrincipal{0};        // bot calls made on the main thread
    std::atomic<int> bots{0};

    // ---- What was called
    std::atomic<int> detections{0}; // detecterNKS calls
    std::atomic<int> tris{0};
    QList<std::optional<QString>> referencesSine;

    static QString racine() { return Bibliotheque::racineLogic(); }

    bool installe(Synthes::Lecteur lecteur) override { return installes.contains(lecteur); }
    QList<Synthes::Preset> presets(Synthes::Lecteur lecteur) override
    {
        std::lock_guard verrou(m_mutex);
        return presetsLus.value(lecteur);
    }
    QString destination(Synthes::Lecteur lecteur, const Synthes::Preset& preset) override
    {
        return tt::joinPath(racine(), Synthes::id(lecteur) + u'/' + preset.nom + QStringLiteral(".patch"));
    }
    qint64 nouveaux(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets) override
    {
        return std::count_if(presets.cbegin(), presets.cend(),
                             [&](const Synthes::Preset& p) { return !QFileInfo::exists(destination(lecteur, p)); });
    }
    Synthes::Bilan creer(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets, const Progression& progression) override
    {
        porteCreer.passer();
        if (!referenceLecteur)
            return Synthes::Bilan{0, 0, {u8("patch de référence introuvable")}, {}};
        QList<std::pair<QString, QString>> items;
        for (const Synthes::Preset& p : presets)
            items.append({p.nom, destination(lecteur, p)});
        return ecrire(items, progression);
    }

    std::optional<QString> referenceSine() override
    {
        porteSine.passer();
        std::lock_guard verrou(m_mutex);
        referencesSine << reference;
        return reference;
    }
    std::optional<QString> fabriquerSine(const Patch& patch, const std::optional<QString>& ref) override
    {
        if (!ref)
            return u8("patch « VK SINE » introuvable");
        if (echecs.contains(patch.name))
            return echecs.value(patch.name);
        bundle(PatchsSINE::destination(patch));
        return std::nullopt;
    }

    QList<NKS::Banque> detecterNKS() override
    {
        ++detections;
        std::lock_guard verrou(m_mutex);
        return banques;
    }
    static QString destinationNKS(const NKS::Banque& banque, const NKS::Preset& preset)
    {
        return tt::joinPath(racine(), QStringLiteral("NKS/") + banque.banque + u'/' + preset.nom + QStringLiteral(".patch"));
    }
    qint64 nouveauxNKS(const NKS::Banque& banque) override
    {
        if (!banque.plugin)
            return 0;
        return std::count_if(banque.presets.cbegin(), banque.presets.cend(), [&](const NKS::Preset& p) {
            return p.format && !banque.deja.contains(p.fichier) && !QFileInfo::exists(destinationNKS(banque, p));
        });
    }
    Synthes::Bilan creerNKS(const NKS::Banque& banque, const Progression& progression) override
    {
        porteCreer.passer();
        if (!referenceLecteur)
            return Synthes::Bilan{0, 0, {u8("patch de référence introuvable")}, {}};
        QList<std::pair<QString, QString>> items;
        for (const NKS::Preset& p : banque.presets)
            if (p.format && !banque.deja.contains(p.fichier))
                items.append({p.nom, destinationNKS(banque, p)});
        return ecrire(items, progression);
    }

    std::function<bool(const QString&)> indexPatches() override
    {
        QSet<QString> cles;
        for (const QString& nom : bibliotheque)
            cles << Disques::cle(nom);
        return [cles](const QString& nom) { return cles.contains(Disques::cle(nom)); };
    }

    KontaktRapide::Tri trierKontakt(const QList<InstrumentDisque>& instruments, const Progression& progression) override
    {
        ++tris;
        porteTri.passer();
        qint64 n = 0;
        for (const InstrumentDisque& i : instruments)
            n += i.lecteur == u"Kontakt";
        for (qint64 k = 0; k < n; k += 50)
            progression(k, n);
        progression(n, n);
        return tri;
    }
    Porte porteTri;

    CreateurKontakt preparerKontakt() override
    {
        if (!gabarit)
            throw KontaktRapide::Erreur(KontaktRapide::Erreur::Motif::gabaritIntrouvable);
        return [this](const InstrumentDisque& instrument, const QString& editeur, const std::optional<QString>& source) {
            if (source) {
                std::lock_guard verrou(m_mutex);
                sources << *source;
            }
            if (echecs.contains(instrument.nom))
                throw KontaktRapide::Erreur(KontaktRapide::Erreur::Motif::illisible);
            const QString destination = KontaktRapide::destination(instrument, editeur);
            if (QFileInfo::exists(destination))
                return KontaktRapide::Creation{KontaktRapide::Creation::Issue::existait, false, destination};
            bundle(destination);
            return KontaktRapide::Creation{KontaktRapide::Creation::Issue::ecrit, instrument.empreinte, destination};
        };
    }
    std::optional<QString> findKontakt() override { return kontakt; }

    bool kontaktIntegreDisponible() override { return integre; }
    // One instrument per turn of the event loop, as a batch that waits for Kontakt:
    // the step, then the patch written, skipped when it exists, or failed.
    void lotIntegre(const QList<Patch>& patches, std::function<void(const QString&)> log, Etape etape,
                    std::function<void(const tt::LotIntegre&)> fin) override
    {
        lots << patches;
        auto resultat = std::make_shared<tt::LotIntegre>();
        auto suivant = std::make_shared<std::function<void(qsizetype)>>();
        *suivant = [this, patches, log, etape, fin, resultat, suivant](qsizetype k) {
            if (k == patches.size()) {
                fin(*resultat);
                *suivant = nullptr; // the cycle ends here
                return;
            }
            const Patch& p = patches.at(k);
            etape(k + 1, patches.size(), p.name);
            const QString destination =
                KontaktRapide::destination(InstrumentDisque{p.path, p.source, p.vendor, p.bank, p.name, p.family, p.empreinte},
                                           p.vendor);
            if (QFileInfo::exists(destination)) {
                ++resultat->deja;
            } else if (echecs.contains(p.name)) {
                resultat->echecs << p.name;
                log(QStringLiteral("✗ ") + p.name + QStringLiteral(" : ") + echecs.value(p.name));
            } else {
                bundle(destination);
                ++resultat->faits;
                resultat->noms << p.name;
                log(QStringLiteral("✓ ") + p.name);
            }
            QMetaObject::invokeMethod(qApp, [suivant, k] { (*suivant)(k + 1); }, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, [suivant] { (*suivant)(0); }, Qt::QueuedConnection);
    }

    // The work folders of the real preparation, without copying anything: one job
    // per root, keyed by the root as given, the copies below it by their path
    // relative to the root.
    static QString base() { return tt::homePath(QStringLiteral("Resave/run")); }
    QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) override
    {
        std::lock_guard verrou(m_mutex);
        preparations << items;
        journal << QStringLiteral("prepare");
        if (echecPreparation)
            throw ResaveError::notFound(*echecPreparation);
        QMap<QString, ResaveJob> jobs;
        for (const ResaveItem& item : items) {
            if (sansJob.contains(item.root))
                continue;
            const QString root = QDir::cleanPath(item.root);
            const QString nki = QDir::cleanPath(item.nki);
            ResaveJob& job = jobs[item.root];
            job.workRoot = tt::joinPath(base(), QFileInfo(root).fileName());
            if (!sansCopie.contains(item.nki))
                job.files << tt::joinPath(job.workRoot, nki.mid(root.size() + 1));
        }
        return jobs;
    }

    class Bot final : public tt::IReenregistreur {
    public:
        Bot(Services& services, const tt::CancelToken& annulation) : m_s(services), m_annulation(annulation) {}
        void setLog(std::function<void(const QString&)> log) override { m_log = std::move(log); }
        void launchKontakt(const QString& application) override
        {
            noter(QStringLiteral("launch ") + application);
            m_log(QStringLiteral("Ouverture de Kontakt…"));
            m_s.porteLancement.passer();
            // Kontakt takes its time to show its window.
            if (tt::clock().sleepFor(std::chrono::seconds(20), &m_annulation) == tt::SleepResult::Cancelled)
                throw tt::TaskCancelled();
            if (m_s.echecLancement)
                throw ResaveError::kontaktNoWindow();
        }
        void resave(const QString& folder, const QStringList& files) override
        {
            noter(QStringLiteral("resave ") + folder + QStringLiteral(" (%1)").arg(files.size()));
            m_log(QStringLiteral("Kontakt ré-enregistre %1 instrument(s)…").arg(files.size()));
            if (tt::clock().sleepFor(std::chrono::seconds(45), &m_annulation) == tt::SleepResult::Cancelled)
                throw tt::TaskCancelled();
            if (++m_resaves == m_s.echecResave)
                throw ResaveError::timeout();
            m_log(QStringLiteral("Ré-enregistrés : %1 / %1").arg(files.size()));
        }
        void quitKontakt() override { noter(QStringLiteral("quit")); }

    private:
        void noter(const QString& appel)
        {
            if (QThread::currentThread() == qApp->thread())
                ++m_s.surPrincipal;
            std::lock_guard verrou(m_s.m_mutex);
            m_s.journal << appel;
        }
        Services& m_s;
        tt::CancelToken m_annulation;
        std::function<void(const QString&)> m_log = [](const QString&) {};
        int m_resaves = 0;
    };
    std::unique_ptr<tt::IReenregistreur> reenregistreur(const tt::CancelToken& annulation) override
    {
        ++bots;
        return std::make_unique<Bot>(*this, annulation);
    }
    QStringList appels() const
    {
        std::lock_guard verrou(m_mutex);
        return journal;
    }

    void setPresets(Synthes::Lecteur lecteur, const QList<Synthes::Preset>& presets)
    {
        std::lock_guard verrou(m_mutex);
        presetsLus[lecteur] = presets;
    }
    void setBanques(const QList<NKS::Banque>& b)
    {
        std::lock_guard verrou(m_mutex);
        banques = b;
    }

private:
    // Writes each item in order as the real writers do: progress every 10 items
    // and at the end, an existing destination skipped, a failing name reported.
    Synthes::Bilan ecrire(const QList<std::pair<QString, QString>>& items, const Progression& progression)
    {
        Synthes::Bilan bilan;
        const qint64 n = items.size();
        for (qint64 i = 0; i < n; ++i) {
            if (i % 10 == 0 && progression)
                progression(i, n);
            const auto& [nom, destination] = items.at(i);
            if (QFileInfo::exists(destination)) {
                ++bilan.deja;
            } else if (echecs.contains(nom)) {
                bilan.erreurs << nom + QStringLiteral(" : ") + echecs.value(nom);
            } else {
                bundle(destination);
                ++bilan.faits;
                bilan.noms << nom;
            }
        }
        if (progression)
            progression(n, n);
        return bilan;
    }

    mutable std::mutex m_mutex;
};

class Dialogues final : public tt::IDialoguesRapides {
public:
    struct Alerte {
        bool feuille = false;
        quintptr fenetre = 0;
        tt::AlertRequest demande;
    };

    QList<tt::FenetreApp> liste;
    QList<int> reponses; // in order; 0 once empty
    QList<Alerte> alertes;
    QList<std::optional<QString>> applications; // the chooser's answers, in order; cancelled once empty
    QList<QPair<QString, QString>> choix;        // (message, folder) of each chooser shown

    QList<tt::FenetreApp> fenetres() override { return liste; }
    void feuille(const tt::FenetreApp& fenetre, const tt::AlertRequest& alerte, std::function<void(int)> ensuite) override
    {
        alertes << Alerte{true, fenetre.id, alerte};
        const int reponse = reponses.isEmpty() ? 0 : reponses.takeFirst();
        if (ensuite)
            QMetaObject::invokeMethod(qApp, [ensuite, reponse] { ensuite(reponse); }, Qt::QueuedConnection);
    }
    int modale(const tt::AlertRequest& alerte) override
    {
        alertes << Alerte{false, 0, alerte};
        return reponses.isEmpty() ? 0 : reponses.takeFirst();
    }
    std::optional<QString> choisirApplication(const QString& message, const QString& dossier) override
    {
        choix.append({message, dossier});
        return applications.isEmpty() ? std::nullopt : applications.takeFirst();
    }
};

// Counts the posts of a local notification.
class Compteur {
public:
    explicit Compteur(const QString& nom)
        : m_observation(tt::localNotifications().observe(nom, nullptr, [this] { ++m_n; }))
    {
    }
    int n() const { return m_n; }

private:
    int m_n = 0;
    tt::LocalNotifications::Observation m_observation;
};

// A controller on fakes: the disk index is read from the instruments given.
class Environnement {
public:
    explicit Environnement(const QList<InstrumentDisque>& instruments = {}, bool construire = true)
    {
        if (QThreadPool::globalInstance()->maxThreadCount() < 4)
            QThreadPool::globalInstance()->setMaxThreadCount(4);
        scope.install<tt::IDialoguesRapides>(dialogues);
        Disques::enregistrer(instruments);
        disques = std::make_unique<EtatDisques>();
        // The disk index reads Logic's patch names once when made.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (construire)
            creer();
    }
    ~Environnement()
    {
        etat.reset();
        disques.reset();
    }

    void creer() { etat = std::make_unique<EtatSynthes>(services, *disques); }

    // Until the controller is idle and every posted step has run.
    void attendre()
    {
        const auto calme = [&] {
            return !etat->recherche() && !etat->kontaktTri() && !etat->enCours() && !etat->sineEnCours()
                && !etat->nksEnCours() && !etat->kontaktEnCours() && !etat->resaveEnCours();
        };
        ASSERT_TRUE(QTest::qWaitFor(calme, 20000));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    tt::test::TempHome home;
    tt::test::VirtualTime temps;
    tt::test::Language francais{"fr"};
    Services services;
    Dialogues dialogues;
    tt::ScopedServices scope;
    std::unique_ptr<EtatDisques> disques;
    std::unique_ptr<EtatSynthes> etat;
};

// The controller on fakes with the simulated desktop (its permissions, its
// workspace), holding old-format instruments still to make.
struct Scene {
    explicit Scene(const QList<InstrumentDisque>& anciens = {})
    {
        env.etat->setAnciensRestants(anciens);
    }
    ~Scene() { env.etat.reset(); }

    EtatSynthes& etat() { return *env.etat; }
    // The messages of the alerts shown, in order.
    QStringList messages() const
    {
        QStringList out;
        for (const Dialogues::Alerte& a : env.dialogues.alertes)
            out << a.demande.message;
        return out;
    }

    Environnement env;
    tt::sim::SimDesktop desk;
};

inline QStringList noms(const QList<InstrumentDisque>& instruments)
{
    QStringList out;
    for (const InstrumentDisque& i : instruments)
        out << i.nom;
    return out;
}

inline QStringList noms(const QList<Patch>& patches)
{
    QStringList out;
    for (const Patch& p : patches)
        out << p.name;
    return out;
}

inline QString destinationKontakt(const InstrumentDisque& instrument)
{
    return KontaktRapide::destination(instrument, Editeurs::resoudre(instrument.editeur, Editeurs::table()));
}

} // namespace faux
