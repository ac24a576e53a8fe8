/*
 * Writes projects directly: creer copies a skeleton sized for the Logic patches and fills its free
 * tracks, and injecter reopens an existing project's newest data and loads patches into the tracks
 * already named after them. Both pass each patch to charger or nommer with one shared Contexte, so
 * a strip takes one patch per build. Each patch's Echec is caught into the Bilan as an ignored
 * entry, and the project is saved once at the end.
 */
#include "project/construction.h"

#include "project/chargement.h"
#include "project/projectdata.h"
#include "project/squelettes.h"

#include "platform/text.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace ProjetDirect {

namespace {

// Nanoseconds to seconds: 1,500,000,000 ns elapsed gives 1.5.
double secondes(const QElapsedTimer& chrono) { return double(chrono.nsecsElapsed()) / 1e9; }

// The free strips this build has neither named nor loaded.
Morceaux restantes(const Libres& libres, const Contexte& contexte)
{
    Morceaux res;
    for (const MorceauPtr& tranche : libres.libres) {
        const MorceauPtr envi = libres.env.value(numeroTranche(*tranche));
        // A strip with no Envi is skipped, since restes lists tracks by their Envi's name.
        if (envi && !contexte.estNommee(*envi) && !contexte.estChargee(*tranche))
            res.push_back(tranche);
    }
    return res;
}

} // namespace

Bilan creer(const QList<Patch>& patches, const QString& destination, bool instruments)
{
    QElapsedTimer chrono;
    chrono.start();
    QList<Patch> gardes;
    QStringList autres;
    for (const Patch& p : patches) {
        if (p.estPatch())
            gardes.append(p);
        else
            autres.append(p.name);
    }

    // The skeleton is chosen by the count of Logic patches only, because the other entries need no
    // track.
    const std::optional<QString> source = squelette(gardes.size());
    if (!source)
        throw Erreur::squelette();
    copierSquelette(*source, destination);

    // Everything after the copy runs inside this try, so any failure removes the copy and no
    // half-built project stays at destination.
    try {
        const QString fichier = donneesCopie(destination);
        Projet projet = ouvrirProjet(fichier);
        Contexte contexte; // the tracks named by this build only

        Bilan bilan;
        bilan.ignores = autres;
        // Checked before any patch is touched: with 5 patches and 3 free tracks the whole build
        // fails with tropDePistes(3) instead of ignoring the last two.
        const qint64 libres = qint64(pistesLibres(projet.morceaux).libres.size());
        if (libres < gardes.size())
            throw Erreur::tropDePistes(libres);

        for (const Patch& p : gardes) {
            try {
                if (instruments)
                    charger(p.path, p.name, nullptr, projet.morceaux, contexte);
                else
                    nommer(p.path, p.name, projet.morceaux, contexte);
                ++bilan.pistes;
            } catch (const Echec&) {
                bilan.ignorer(p.name);
            }
        }

        // Free tracks are read again because loading and naming have changed the chunk list since
        // the first count.
        const Libres apres = pistesLibres(projet.morceaux);
        for (const MorceauPtr& tranche : restantes(apres, contexte))
            bilan.restes.append(nomEnvi(*apres.env.value(numeroTranche(*tranche))));

        enregistrerProjet(projet, fichier);
        bilan.duree = secondes(chrono);
        return bilan;
    } catch (...) {
        supprimerCopie(destination);
        throw;
    }
}

Bilan injecter(const QList<Patch>& patches, const QString& projetChemin)
{
    QElapsedTimer chrono;
    chrono.start();
    Bilan bilan;

    // The newest project data among the alternatives; the first listed among equals.
    QString fichier;
    QDateTime plusRecent;
    // Hidden entries are included and sorted by name, so among equal dates the alphabetically
    // first alternative wins.
    const QFileInfoList alternatives = QDir(QDir(projetChemin).filePath(QStringLiteral("Alternatives")))
                                           .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& alternative : alternatives) {
        const QFileInfo donnees(QDir(alternative.filePath()).filePath(QStringLiteral("ProjectData")));
        if (!donnees.exists())
            continue;
        QDateTime date = donnees.lastModified();
        // An unreadable date ranks below any valid one: such an alternative is kept only until one
        // with a real date follows.
        if (!date.isValid())
            date = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); // the distant past
        // The comparison is strict, which keeps the earlier alternative on a tie.
        if (fichier.isEmpty() || date > plusRecent) {
            fichier = donnees.filePath();
            plusRecent = date;
        }
    }
    if (fichier.isEmpty())
        throw Erreur::illisible(QStringLiteral("ProjectData"));

    Projet projet = ouvrirProjet(fichier);
    Contexte contexte;
    for (const Patch& p : patches) {
        if (!p.estPatch())
            continue;
        // Recomputed for each patch, since the previous load rewrote the list.
        const Libres libres = pistesLibres(projet.morceaux);
        MorceauPtr cible;
        // Stays true when every free strip has already taken a patch in this build; that case and
        // a missing name both list the patch without a reason.
        bool aucune = true;
        for (const MorceauPtr& tranche : libres.libres) {
            if (contexte.estChargee(*tranche))
                continue;
            aucune = false;
            const MorceauPtr envi = libres.env.value(numeroTranche(*tranche));
            if (envi && tt::text::equal(nomEnvi(*envi), p.name)) {
                cible = tranche;
                break;
            }
        }
        if (aucune || !cible) {
            bilan.ignorer(p.name);
            continue;
        }
        try {
            // A non-null target makes charger keep the track's own output routing where it has
            // one.
            charger(p.path, p.name, cible, projet.morceaux, contexte);
            ++bilan.pistes;
        } catch (const Echec&) {
            bilan.ignorer(p.name);
        }
    }
    // Saved even when no patch was loaded.
    enregistrerProjet(projet, fichier);
    bilan.duree = secondes(chrono);
    return bilan;
}

} // namespace ProjetDirect
