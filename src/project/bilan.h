#pragma once

// The report and the errors of every directly written project.

#include "platform/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <set>

namespace ProjetDirect {

// Why an entry got no track in a directly written project.
struct Raison {
    enum class Motif {
        aucune,           // none known
        sansPatch,        // not a Logic patch: only its player can load it, in Logic
        pileTropPetite,   // its stack had no room left
        sansPiste,        // no free track left for it
        introuvable,      // the bundle is gone from its path (moved or renamed since)
        sansTranche,      // the bundle holds no "#Root.cst"
        trancheIllisible, // "#Root.cst" cannot be read or does not begin with a channel strip
        trancheCourte,    // the strip is cut: shorter than any known layout, or than its version
        formeNonEcrite,   // a strip of a known version (valeur) in a form of taille bytes,
                          // under the size its conversion needs: not writable here
        versionInconnue,  // a strip format version the loader does not know (valeur: the version)
        formeInconnue,    // the strip lacks the end marker its layout puts there
        piste,            // the project's track cannot take a patch
        articulation,     // the patch's articulation set cannot be archived
    };

    Motif motif = Motif::aucune;
    qint64 valeur = 0;
    qint64 taille = 0; // formeNonEcrite: the strip body's size in bytes

    // One short clause in the interface language of the moment; empty for aucune.
    QString texte() const;

    friend bool operator==(const Raison&, const Raison&) = default;
};

// The report of one build. Every build starts from the empty report (Bilan{}) and
// fills the fields it owns; the others stay empty.
struct Bilan {
    qint64 pistes = 0;             // patches put into tracks (loaded, or named)
    QStringList ignores = {};           // patches that did not get a track
    double duree = 0;              // seconds, start of the build to the end of the write
    QStringList restes = {};            // free tracks left unused (numbered skeletons)
    std::set<QString> pleines = {};     // banks or stack labels whose stack was too small
    qint64 empruntees = 0;         // tracks or sub-stacks borrowed to make room
    QString reserve = {};               // name of the reserve stack's main track
    QString squelette = {};             // skeleton used, without ".logicx"
    std::set<QString> sansSousPile = {}; // banks placed without a sub-stack of their own
    QList<Raison> raisons = {};         // why each entry of ignores got no track, in its order
                                        // (aucune for an entry without a reason)

    // Lists an entry that gets no track, with its reason. Entries put into ignores
    // directly count as without a reason, so raisons stays parallel to ignores.
    void ignorer(const QString& nom, Raison raison = {});
    // The reason of the i-th entry of ignores (aucune when none was given).
    Raison raison(qsizetype i) const { return raisons.value(i); }

    friend bool operator==(const Bilan&, const Bilan&) = default;
};

// What every failure of a direct build can say to the user. Callers that go on
// after a failed patch catch this base; the run's frame catches tt::RunError.
// description() gives the text in the interface language of the moment.
class Echec : public tt::RunError {
};

// The errors of the direct project writer.
class Erreur final : public Echec {
public:
    enum class Cas { illisible, tropDePistes, patch, squelette };

    // A project file cannot be understood; the text names what is missing or wrong.
    static Erreur illisible(const QString& quoi);
    // The skeleton has fewer free instrument tracks than patches (0: none left).
    static Erreur tropDePistes(qint64 libres);
    // A patch cannot be loaded; the text is the patch's name, the reason says why.
    static Erreur patch(const QString& nom, Raison raison = {});
    // No skeleton project is installed.
    static Erreur squelette();

    Cas cas() const { return m_cas; }
    const QString& texte() const { return m_texte; }
    qint64 nombre() const { return m_nombre; }
    // Why a patch got no track: the reason of patch(), sansPiste for
    // tropDePistes, none for the others.
    Raison raison() const;

    QString description() const override;

    friend bool operator==(const Erreur& a, const Erreur& b)
    {
        return a.m_cas == b.m_cas && a.m_texte == b.m_texte && a.m_nombre == b.m_nombre && a.m_raison == b.m_raison;
    }

private:
    Erreur(Cas cas, QString texte, qint64 nombre, Raison raison = {});

    Cas m_cas;
    QString m_texte;
    qint64 m_nombre = 0;
    Raison m_raison;
};

// A file could not be read or written; carries the file system's message.
class ErreurFichier final : public Echec {
public:
    enum class Operation { lecture, ecriture };

    ErreurFichier(Operation operation, QString chemin, QString message);
    // A failed file operation: the system's message when it gave one, else the
    // result's text.
    ErreurFichier(Operation operation, QString chemin, const tt::FileResult& echec);

    Operation operation() const { return m_operation; }
    const QString& chemin() const { return m_chemin; }
    const QString& message() const { return m_message; }
    QString description() const override;

private:
    Operation m_operation;
    QString m_chemin;
    QString m_message;
};

} // namespace ProjetDirect
