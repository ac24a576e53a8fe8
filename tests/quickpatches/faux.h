#pragma once

// Fakes for the quick-patches controller's tests: the readers and writers it
// calls (tt::IServicesRapides), its dialogues, and an environment that puts them
// in force with a temporary home, a virtual clock, the French interface and a
// disk index read from a given list of instruments.
//
// The fake writers write what a real one leaves (a folder at the destination), so
// that the controller's own existence tests see the patches made. A run can be
// held on its worker until the test lets it go.

#include "quickpatches/dialogues.h"
#include "quickpatches/etatsynthes.h"
#include "quickpatches/services.h"

#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "library/bibliotheque.h"
#include "library/noms.h"
#include "patches/patchssine.h"
#include "platform/localnotifications.h"
#include "platform/roots.h"
#include "readers/kontakterreur.h"

#include "support/guards.h"
#include "support/temphome.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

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

class Services final : public tt::IServicesRapides {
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
        return [this](const InstrumentDisque& instrument, const QString& editeur) {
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

    std::mutex m_mutex;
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
                && !etat->nksEnCours() && !etat->kontaktEnCours();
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

} // namespace faux
