#pragma once

// The patch library of one window: every loadable instrument the program knows
// (the user's Logic patches, Logic's factory patches, the instruments found on
// disk that have no patch yet) and the indexes the views, the search and the runs
// read.
//
// The object lives on the main thread and changes only there. Loading prepares the
// entries and their indexes (an Index value) elsewhere and hands them over; setTous()
// rebuilds the indexes in place. The published fields (patches, onglet, chargement,
// message, parFamille, historique) each have a change signal, emitted once the new
// value is in place. Every background job the object starts is waited for when it
// is destroyed.

#include "library/editeurs.h"
#include "library/patch.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Bibliotheque : public QObject {
    Q_OBJECT

public:
    // The two tabs (values of onglet). Every value other than "patches" shows the
    // disk instruments.
    static inline const QString kOngletPatches = QStringLiteral("patches");
    static inline const QString kOngletLibraries = QStringLiteral("libraries");

    // A stem key given to the family lookups ("cordes", "cuivres", ...), as opposed
    // to a vendor name.
    struct Famille {
        QString cle;
    };

    // One vendor and bank of a stem, with its entries.
    struct BanqueFamille {
        QString editeur;
        QString banque;
        QList<Patch> patches;
    };

    // The answer of a search: every match counted, the first ones listed.
    struct Resultat {
        qsizetype total = 0;
        QList<Patch> liste;
    };

    // A Logic patch bundle the duplicate renaming moved to its new name.
    struct Deplacement {
        QString ancien;         // the bundle's path before, as the entry held it
        QString nouveau;        // its path now
        QString nom;            // the name it shows now
        bool empreinte = false; // a measured fingerprint is known for that name

        friend bool operator==(const Deplacement&, const Deplacement&) = default;
    };

    // One undo step of the vendor folders.
    struct Rangement {
        QUuid id;
        QString texte;              // what was done, in the interface language
        QDateTime date;             // when it was recorded
        Editeurs::Instantane avant; // both files just before the change
    };

    // The indexes of one tab: a value, built from every entry without touching the
    // object, so that a load builds it off the main thread.
    struct Index {
        QList<Patch> patches;                    // the tab's entries
        QHash<QString, int> compteNoms;
        QStringList editeurs;                    // with the user folders, Finder order
        QHash<QString, QStringList> banquesPar;  // vendor → banks, Finder order
        // The groups hold the positions of their entries in patches, not copies.
        QHash<QString, QList<qint32>> patchesPar; // "vendor\tbank" → entries
        QHash<QString, QList<qint32>> parFamille; // stem key → entries
        // The search texts, UTF-8, in two parts joined by a blank: each entry's own,
        // made of its name, end to end (entry i spans [debutsNoms[i],
        // debutsNoms[i + 1])); and the part an entry shares with the others of its
        // folder (bank, vendor, the folders of its location), kept once per folder
        // in lieux, lieuDe[i] being entry i's.
        // A load publishes its index before these are made (see indexerRecherche).
        QByteArray textesNoms;
        QList<qint32> debutsNoms{0};
        QList<QByteArray> lieux;
        QList<qint32> lieuDe;

        // Whether the search texts are made for every entry.
        bool rechercheFaite() const { return debutsNoms.size() == patches.size() + 1; }
    };
    // The entries of the tab grouped by stem key, read through the positions the
    // index keeps: a group's entries are made only when asked for.
    class ParFamille {
    public:
        ParFamille(const QList<Patch>& patches, const QHash<QString, QList<qint32>>& positions)
            : m_patches(&patches)
            , m_positions(&positions)
        {
        }
        bool isEmpty() const { return m_positions->isEmpty(); }
        qsizetype size() const { return m_positions->size(); }
        bool contains(const QString& cle) const { return m_positions->contains(cle); }
        QStringList keys() const { return m_positions->keys(); }
        // The entries of one stem key, in the tab's order; empty for an unknown key.
        QList<Patch> value(const QString& cle) const;

    private:
        const QList<Patch>* m_patches;
        const QHash<QString, QList<qint32>>* m_positions;
    };

    // The indexes of the tab onglet over the entries tous (reads the user folders);
    // without the search texts when recherche is false.
    static Index indexer(const QList<Patch>& tous, const QString& onglet, bool recherche = true);
    // Makes the search texts of index over its entries.
    static void indexerRecherche(Index& index);

    static constexpr qsizetype kLimiteRecherche = 400;
    static constexpr qsizetype kPasHistorique = 30;

    explicit Bibliotheque(QObject* parent = nullptr);
    ~Bibliotheque() override;

    // Folders, under the home folder in force (the app's data folder is
    // Dossiers::racine()).
    static QString racineLogic(); // Logic's user patch folder
    static QString cache();       // "bibliotheque.tsv" in Dossiers::racine()

    // ---- Published fields -------------------------------------------------------
    const QList<Patch>& patches() const { return m_index.patches; }
    const QString& onglet() const { return m_onglet; }
    // Switches the tab; the indexes are rebuilt when the value changes.
    void setOnglet(const QString& onglet);
    bool chargement() const { return m_chargement; }
    void setChargement(bool chargement);
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);
    ParFamille parFamille() const { return {m_index.patches, m_index.parFamille}; }
    const QList<Rangement>& historique() const { return m_historique; }

    // ---- Plain fields -----------------------------------------------------------
    const QList<Patch>& tous() const { return m_tous; }
    // Replaces every entry and rebuilds the indexes (the end of every load).
    void setTous(QList<Patch> tous);
    const std::optional<QString>& messageApres() const { return m_messageApres; }
    void setMessageApres(const std::optional<QString>& message) { m_messageApres = message; }
    const QHash<QString, int>& compteNoms() const { return m_index.compteNoms; }
    // Vendors of the tab together with the user folders, each once, in Finder order.
    const QStringList& editeurs() const { return m_index.editeurs; }

    // ---- Lookups ----------------------------------------------------------------
    QStringList banques(const QString& editeur) const;
    QList<Patch> patches(const QString& editeur, const QString& banque) const;
    QList<Patch> patches(const Famille& famille) const;
    // One element per vendor and bank of the stem, in Finder order of vendor and
    // bank written together.
    QList<BanqueFamille> banques(const Famille& famille) const;
    bool enDouble(const Patch& patch) const;
    // The tab's Logic patches that share their name with another entry of the tab,
    // leaving out the factory patches inside the Logic application.
    QList<Patch> doublonsRenommables() const;
    qsizetype nbPatches() const;
    qsizetype nbLibraries() const;

    // Short upper-case code of a bank name: "Velvet Hall Strings" → "VHS",
    // "Ondine" → "OND". Only the part before a " › " counts.
    static QString abreviation(const QString& texte);
    // The code of a whole text by the same rule: its words (runs of letters and
    // digits), the first three characters of one word or the initials of the first
    // four, upper-cased; empty without a word.
    static QString codeMots(const QString& texte);

    // ---- Search -----------------------------------------------------------------
    // Comparison form: case, diacritics and width folded, typographic apostrophes
    // made straight.
    static QString cle(const QString& texte);
    // The search text of one entry: name, bank, vendor and the folders of its
    // location, as written and with ".", "_" and "-" runs made blanks, folded.
    static QString texteRecherche(const Patch& patch);
    // Appends texteRecherche(patch) in UTF-8 (without making the text first when it
    // is plain ASCII).
    static void ajouterTexteRecherche(QByteArray& cles, const Patch& patch);
    // The two parts of that text, which joined by a blank hold the same words: the
    // one made of the name, and the one made of the bank, the vendor and the
    // folders of the location.
    static void ajouterTexteNom(QByteArray& cles, const Patch& patch);
    static void ajouterTexteLieu(QByteArray& cles, const Patch& patch);
    // The folders of the location that the search text holds, as written (empty
    // when there are none).
    static QStringView dossierDuLieu(const Patch& patch);
    // Every entry of the tab whose search text holds every word of the query.
    Resultat chercher(const QString& texte, qsizetype limite = kLimiteRecherche) const;
    static const QRegularExpression& reApostrophes();
    static const QRegularExpression& reSeparateurs();

    // ---- Vendor folders and their undo -----------------------------------------
    // Puts a vendor into a folder (the folder name is trimmed; an empty one, or the
    // vendor's own name, changes nothing). texte is the history line; by default
    // "« vendor » rangé dans « folder »".
    void regrouper(const QString& editeur, const QString& dossier, const std::optional<QString>& texte = std::nullopt);
    // Shows a vendor under another name: the new name becomes a folder holding it,
    // recorded as "« old » renommé « new »".
    void renommerEditeur(const QString& ancien, const QString& nouveau);
    void nouveauDossier(const QString& nom);
    void vider(const QString& dossier);
    // Goes back to the state before the newest step.
    void annuler();
    // Goes back to the state before the given step, undoing every newer one too.
    void annuler(const Rangement& jusqua);

    // ---- Loading (the user's and Logic's patches, the disk instruments) ---------
    // Starts a load and returns at once; the load ends on the main thread, in
    // chargementFini(). Without forcer the caches serve while the library is still
    // empty and "bibliotheque.tsv" exists; otherwise Logic's user patch folder and
    // the Logic application are scanned again and both caches rewritten. Loads may
    // overlap: each publishes its result when it ends, unless a newer one has
    // published already (it is then dropped); the most recently started one ends
    // chargement and sets the message.
    void charger(bool forcer);
    // Quick synchronous reload from the two caches, on the calling (main) thread;
    // never scans, changes neither chargement nor message.
    void recharger();
    // Renames the duplicate Logic patches (backup in "Sauvegardes"), tells the
    // bundles it moved (patchesDeplaces), then starts a full reload that shows the
    // count of renamed patches once.
    void renommerDoublons();

    // The text of "bibliotheque.tsv" (or of a scan) made into entries: malformed
    // lines and entries that may not be offered are left out.
    static QList<Patch> analyser(const QString& texte);
    // Whether a user's Logic patch may be offered in the library.
    static bool proposable(const Patch& patch);
    // The scan of Logic's user patch folder, one line per patch, in the form of
    // "bibliotheque.tsv". Reads files only; callable from any thread.
    static QString lirePatches();
    // The vendor a scan gives the patches lying directly in the patch folder: the
    // text "My patches" of the interface language at the time of that scan.
    static QString mesPatchs();
    // Whether a stored vendor is that text, in any of the three languages.
    static bool estMesPatchs(const QString& vendor);
    // What the views show for a vendor: the user's own patches under the text of
    // the language of now (the stored vendor stays as the scan wrote it); any
    // other vendor as it is.
    static QString libelleEditeur(const QString& vendor);

    // ---- Disk instruments and bank names -----------------------------------------
    // Marks the fingerprinted entries and appends the disk instruments, those named
    // like a Logic patch left out unless "librariesAvecPatches" is on. A list
    // handed over (moved in) is marked in place.
    static QList<Patch> fusionner(QList<Patch> patches);
    // Shows each bank under the name the user gave it ("noms-banques.json").
    static QList<Patch> appliquerNomsBanques(const QList<Patch>& patches);
    static QString fichierNomsBanques();
    // Shows the bank banque of editeur as en from now on; a blank name, or the
    // bank's own name, shows it under its own name again.
    void renommerBanque(const QString& editeur, const QString& banque, const QString& en);
    // The bank's own name when it is shown under another one.
    std::optional<QString> nomOrigine(const QString& editeur, const QString& banque) const;
    // Merges the disk index again into the Logic patches, without rescanning them.
    void refusionner();
    // The two name keys by which an entry meets a disk instrument or a fingerprint:
    // Disques::cle of its name, and that of the name without a leading code such as
    // "CSS " in "CSS Violins" (the first again when there is none).
    static std::pair<QString, QString> clesNom(const QString& nom);

Q_SIGNALS:
    void patchesChanged();
    void ongletChanged();
    void chargementChanged();
    void messageChanged();
    void parFamilleChanged();
    void historiqueChanged();
    // A load started by charger() has published its result.
    void chargementFini();
    // The duplicate renaming moved these bundles (only those it did move), before
    // the reload that shows them starts.
    void patchesDeplaces(const QList<Bibliotheque::Deplacement>& deplacements);

private:
    // Rebuilds the indexes of the current tab and publishes them.
    void appliquer();
    // Takes every entry (the indexes are not rebuilt).
    void remplacerTous(QList<Patch> tous);
    void publier(Index index);
    // Makes the search texts of the index just published, when it has none, off
    // this thread; a search asked for meanwhile makes them for itself.
    void completerRecherche();
    // The entries of patches at the given positions.
    static QList<Patch> aux(const QList<Patch>& patches, const QList<qint32>& positions);
    void noter(const QString& texte);
    // Keeps a background job, to be waited for on destruction.
    void garder(QFuture<void> travail);

    QList<Patch> m_tous;
    // How many of m_tous are Logic patches, counted whenever m_tous changes.
    qsizetype m_nbPatches = 0;
    Index m_index;
    QString m_onglet = kOngletPatches;
    bool m_chargement = false;
    std::optional<QString> m_message;
    std::optional<QString> m_messageApres;
    QList<Rangement> m_historique;
    // The numbers of the most recently started load and of the last that published.
    quint64 m_generation = 0;
    quint64 m_publiee = 0;
    // How many indexes were published: search texts made for an older one are
    // dropped.
    quint64 m_publications = 0;
    // Set to stop the full scan under way, once a newer one has started: what the
    // older would find is dropped anyway.
    std::shared_ptr<std::atomic_bool> m_arretScan;
    QList<QFuture<void>> m_travaux;
};
