// Loading the library: the cache of the user's Logic patches ("bibliotheque.tsv"),
// the scan of Logic's user patch folder, and the load that gathers them with the
// factory patches and the disk instruments, off the main thread.

#include "library/bibliotheque.h"
#include "library/dossiers.h"

#include "library/classeur.h"
#include "library/editeurs.h"
#include "library/noms.h"
#include "library/patchesapple.h"
#include "library/services.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/memoire.h"
#include "platform/parallel.h"
#include "platform/plist.h"
#include "platform/regex.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>
#include <QtConcurrent/qtconcurrenttask.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

const QString kMarqueur = QStringLiteral("@@P");
const QString kSeparateurGroupe = QStringLiteral(" \u203A ");
const QString kMesTrackStacks = QStringLiteral("Mes Track Stacks");

// A file's bytes, mapped rather than copied when the system allows it: the
// library cache is read once, field by field, never whole into a text. Empty when
// the file is missing or unreadable. The cache is only ever replaced whole, by a
// rename, so a mapped file never changes under its reader.
class Octets {
public:
    explicit Octets(const QString& path)
        : m_fichier(path)
    {
        if (!m_fichier.open(QIODevice::ReadOnly))
            return;
        const qint64 taille = m_fichier.size();
        if (taille > 0) {
            if (const uchar* carte = m_fichier.map(0, taille)) {
                m_vue = QByteArrayView(carte, taille);
                return;
            }
        }
        m_lus = m_fichier.readAll();
        m_vue = m_lus;
    }
    QByteArrayView vue() const { return m_vue; }

private:
    QFile m_fichier;
    QByteArray m_lus;
    QByteArrayView m_vue;
};

// ---- The user patch scan ---------------------------------------------------------

// The group folders named in the hidden groups file: every text value.
QSet<QString> lireGroupes(const QString& racine)
{
    QSet<QString> out;
    const QJsonObject objet = tt::JsonFile::readObject(tt::joinPath(racine, QStringLiteral(".tesmorapatch-groupes.json")));
    for (auto it = objet.begin(); it != objet.end(); ++it) {
        if (it.value().isString())
            out.insert(tt::text::nfc(it.value().toString()));
    }
    return out;
}

// Track icon value (icon number + 4096) → family key. "bois" and
// "orchestre_non_classe" share their icons with "flute" and "cordes", which win.
QHash<qint64, QString> carteIcones()
{
    QHash<qint64, QString> out;
    const QHash<QString, int>& icones = Classeur::icones();
    for (auto it = icones.cbegin(); it != icones.cend(); ++it) {
        if (it.key() == u"bois" || it.key() == u"orchestre_non_classe")
            continue;
        out.insert(qint64(it.value()) + 4096, it.key());
    }
    return out;
}

// The family of a patch from the first channel's track icon. nullopt when the
// patch holds several channel strips and is no instrument to offer.
std::optional<QString> familleDuPatch(const QString& bundle, const QHash<qint64, QString>& icones)
{
    const auto doc = tt::Plist::readFile(tt::joinPath(bundle, QStringLiteral("data.plist")));
    if (!doc || doc->root.typeId() != QMetaType::QVariantMap)
        return QString();
    const QVariant canaux = doc->root.toMap().value(QStringLiteral("channels"));
    if (canaux.typeId() != QMetaType::QVariantList)
        return QString();
    const QVariantList liste = canaux.toList();
    for (const QVariant& c : liste) {
        if (c.typeId() != QMetaType::QVariantMap)
            return QString();
    }
    if (liste.size() > 1)
        return std::nullopt;
    if (liste.isEmpty())
        return QString();
    const QVariant icone = liste.first().toMap().value(QStringLiteral("Track_icon"));
    qint64 valeur = 0;
    if (icone.typeId() == QMetaType::LongLong) {
        valeur = icone.toLongLong();
    } else if (icone.typeId() == QMetaType::Double) {
        const double d = icone.toDouble();
        if (d != std::floor(d) || std::abs(d) > 1e15)
            return QString();
        valeur = static_cast<qint64>(d);
    } else {
        return QString();
    }
    return icones.value(valeur);
}

struct ScanUtilisateur {
    // Set when a newer scan makes this one useless.
    const std::atomic_bool* arret = nullptr;
    QString racine;
    QSet<QString> groupes;
    QHash<qint64, QString> icones;
    QString mesPatchs;
    // The lines, in the cache's form: UTF-8, one line feed between lines.
    QByteArray texte;
};

void patchTrouve(ScanUtilisateur& scan, const QString& chemin, QStringList parties)
{
    if (!scan.groupes.isEmpty() && parties.size() > 2 && scan.groupes.contains(parties.first()))
        parties.removeFirst();
    QString vendor;
    QString banque;
    if (parties.size() < 2) {
        vendor = scan.mesPatchs;
    } else {
        vendor = parties.at(0);
        if (parties.size() > 2)
            banque = parties.at(1);
    }
    const QString& bundle = parties.last();
    const QString nom = bundle.left(bundle.size() - 6);

    if (chemin.contains(u'\t') || chemin.contains(u'\n')) {
        // The cache has no escaping: such a line would break every field after it.
        qWarning("User patch left out: a tab or line feed in its path: %s", qUtf8Printable(chemin));
        return;
    }
    const std::optional<QString> famille = familleDuPatch(chemin, scan.icones);
    if (!famille)
        return;
    if (!scan.texte.isEmpty())
        scan.texte += '\n';
    for (const QString& champ : {kMarqueur, chemin, vendor, banque, nom, *famille}) {
        scan.texte += champ.toUtf8();
        scan.texte += '\t';
    }
    scan.texte += QByteArray::number(PatchesApple::rang(*famille));
}

// Depth first, names in order. Hidden items, symbolic links, "_" folders, the
// Track Stacks folder and the inside of patch bundles are never entered.
void parcourir(ScanUtilisateur& scan, const QString& dossier, const QStringList& parties)
{
    const QFileInfoList entrees =
        QDir(dossier).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& e : entrees) {
        if (scan.arret && scan.arret->load(std::memory_order_relaxed))
            return;
        const QString nom = tt::text::nfc(e.fileName());
        if (nom.startsWith(u'_'))
            continue;
        QStringList sous = parties;
        sous.append(nom);
        if (sous.first() == kMesTrackStacks)
            continue;
        if (e.suffix() != u"patch") {
            parcourir(scan, e.filePath(), sous);
            continue;
        }
        patchTrouve(scan, e.filePath(), sous);
    }
}

// The scan's text as UTF-8, as the cache stores it; cut short when arret is set.
QByteArray lirePatchesUtf8(const std::atomic_bool* arret = nullptr)
{
    ScanUtilisateur scan;
    scan.arret = arret;
    scan.racine = Bibliotheque::racineLogic();
    scan.groupes = lireGroupes(scan.racine);
    scan.icones = carteIcones();
    scan.mesPatchs = Bibliotheque::mesPatchs();
    if (!QFileInfo(scan.racine).isDir())
        return {};
    parcourir(scan, scan.racine, {});
    return scan.texte;
}

// ---- Parsing ---------------------------------------------------------------------

// The leading number of a group folder ("02 Longs", "z1 FX"): an optional "z",
// digits, then blanks; the name without it.
QStringView sansNumero(QStringView partie)
{
    const auto essayer = [&](qsizetype i) -> qsizetype {
        const qsizetype chiffres = i;
        while (i < partie.size() && partie.at(i).isDigit())
            ++i;
        if (i == chiffres)
            return -1;
        const qsizetype blancs = i;
        while (i < partie.size() && partie.at(i).isSpace())
            ++i;
        return i > blancs ? i : -1;
    };
    qsizetype fin = partie.startsWith(u'z') ? essayer(1) : -1;
    if (fin < 0)
        fin = essayer(0);
    return fin < 0 ? partie : partie.sliced(fin);
}

QString groupeDe(const QString& path, const QString& banque)
{
    static const QString instrument = QStringLiteral("/Instrument/");
    const qsizetype debut = path.indexOf(instrument);
    if (debut < 0 || banque.isEmpty())
        return {};
    QVarLengthArray<QStringView, 16> parties;
    const QStringView reste = QStringView(path).sliced(debut + instrument.size());
    for (const QStringView partie : reste.tokenize(u'/', Qt::SkipEmptyParts))
        parties.append(partie);
    qsizetype i = 0;
    while (i < parties.size() && parties[i] != banque && !tt::text::equal(parties[i].toString(), banque))
        ++i;
    if (i >= parties.size() - 2)
        return {};
    QString groupe;
    for (qsizetype j = i + 1; j < parties.size() - 1; ++j) {
        if (j > i + 1)
            groupe += kSeparateurGroupe;
        groupe += sansNumero(parties[j]);
    }
    return tt::text::nfc(groupe);
}

// ---- The load --------------------------------------------------------------------

QList<Patch> analyserOctets(QByteArrayView texte);

QList<Patch> depuisLesCaches()
{
    QList<Patch> liste = analyserOctets(Octets(Bibliotheque::cache()).vue());
    liste += PatchesApple::lireCache();
    return Bibliotheque::appliquerNomsBanques(Bibliotheque::fusionner(std::move(liste)));
}

// Nothing, and no file written, when arret is set before the scan is over: the
// newer scan that set it writes the caches.
QList<Patch> parUnScan(const std::atomic_bool& arret)
{
    const QByteArray texte = lirePatchesUtf8(&arret);
    if (arret.load())
        return {};
    QList<Patch> liste = analyserOctets(QByteArrayView(texte));
    if (arret.load())
        return {};
    QDir().mkpath(Dossiers::racine());
    if (!liste.isEmpty())
        tt::writeFileAtomically(Bibliotheque::cache(), texte);
    liste += PatchesApple::scanner();
    return Bibliotheque::fusionner(std::move(liste));
}

} // namespace

QString Bibliotheque::lirePatches()
{
    return QString::fromUtf8(lirePatchesUtf8());
}

QString Bibliotheque::mesPatchs()
{
    return L(QStringLiteral("My patches"), QStringLiteral("Mes patchs"), QStringLiteral("Mis patches"));
}

bool Bibliotheque::estMesPatchs(const QString& vendor)
{
    return vendor == u"My patches" || vendor == u"Mes patchs" || vendor == u"Mis patches";
}

QString Bibliotheque::libelleEditeur(const QString& vendor)
{
    return estMesPatchs(vendor) ? mesPatchs() : vendor;
}

bool Bibliotheque::proposable(const Patch& patch)
{
    static const char* const prefixes[] = {"REF ", "TEST ", "CAL ", "VK ", "TESMORA MESURE"};
    // A plain ASCII name is compared without case at once; any other is put in
    // capitals and in lower case first, as letters may change length. Most names
    // begin with none of the prefixes' letters and hold no "-": they are let
    // through without comparing.
    const bool ascii = std::all_of(patch.name.cbegin(), patch.name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const char16_t premiere = patch.name.isEmpty() ? u'\0' : char16_t(patch.name.front().unicode() | 0x20);
    if (!ascii || premiere == u'r' || premiere == u't' || premiere == u'c' || premiere == u'v') {
        const QString haut = ascii ? patch.name : tt::text::upper(patch.name);
        for (const char* prefixe : prefixes) {
            if (haut.startsWith(QLatin1StringView(prefixe), ascii ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
        }
    }
    if (patch.name.startsWith(u'~'))
        return false;
    if (ascii ? patch.name.contains(u'-') && patch.name.contains(QLatin1StringView("-scripter"), Qt::CaseInsensitive)
              : tt::text::lower(patch.name).contains(QLatin1StringView("-scripter")))
        return false;
    if (patch.vendor.isEmpty())
        return false;
    if (patch.vendor == QStringLiteral("Modèles"))
        return false;
    if (patch.bank == kMesTrackStacks)
        return false;
    return true;
}

namespace {

// A rank field read from the file's bytes: as PatchesApple::lireRang reads it.
qint64 rangDesOctets(QByteArrayView champ)
{
    if (champ.size() <= 24 && std::all_of(champ.begin(), champ.end(), [](char c) { return uchar(c) < 0x80; })) {
        char16_t large[24];
        for (qsizetype i = 0; i < champ.size(); ++i)
            large[i] = char16_t(uchar(champ[i]));
        return PatchesApple::lireRang(QStringView(large, champ.size()));
    }
    return PatchesApple::lireRang(QString::fromUtf8(champ));
}

// The parse of Bibliotheque::analyser, on the text as UTF-8 bytes (the cache file
// as it is stored).
QList<Patch> analyserOctets(QByteArrayView texte)
{
    static const QString divers = QStringLiteral("/Instrument/Divers/");
    static const QByteArrayView marqueur("@@P");

    // The text is cut at line feeds into parts that threads take in turn. Each line
    // has its place in one list of entries, filled in place: a line that does not
    // parse, or whose entry the offering rule refuses, leaves its place unused, and
    // the entries kept are closed up at the end. Each field is decoded from the
    // file's bytes on its own.
    constexpr qsizetype kOctetsParPart = 128 * 1024;
    const int k = int(std::max<qsizetype>(1, std::min<qsizetype>(texte.size() / kOctetsParPart, 4096)));
    const auto debutDePart = [&](int i) -> qsizetype {
        if (i == 0)
            return 0;
        if (i == k)
            return texte.size();
        const qsizetype fin = texte.indexOf('\n', texte.size() * i / k);
        return fin < 0 ? texte.size() : fin + 1;
    };
    // Calls faire(ligne, position) for every line of part, empty ones included.
    const auto lignesDe = [&](int part, const auto& faire) {
        const qsizetype finPart = debutDePart(part + 1);
        qsizetype position = 0;
        for (qsizetype i = debutDePart(part); i < finPart; ++position) {
            qsizetype finLigne = texte.sliced(i, finPart - i).indexOf('\n');
            finLigne = finLigne < 0 ? finPart : i + finLigne;
            faire(texte.sliced(i, finLigne - i), position);
            i = finLigne + 1;
        }
        return position;
    };
    QList<qsizetype> premieres(k + 1, 0);
    tt::parallelParts(k, [&](int, int part) { premieres[part + 1] = lignesDe(part, [](QByteArrayView, qsizetype) {}); });
    for (int part = 0; part < k; ++part)
        premieres[part + 1] += premieres[part];
    const qsizetype lignes = premieres[k];

    QList<Patch> out;
    out.reserve(lignes);
    tt::peupler(out.constData(), lignes * qsizetype(sizeof(Patch)));
    out.resize(lignes);
    Patch* const entrees = out.data();
    std::vector<char> gardees(static_cast<size_t>(lignes), false);

    // Vendors and banks repeat from line to line: each distinct text is resolved and
    // cleaned once for the whole text, whichever thread meets it first.
    const Editeurs::Table table = Editeurs::table();
    std::mutex verrou;
    QHash<QString, QString> propres;       // a text → cleaned
    QHash<QString, QString> resolus;       // a vendor → resolved through the table, cleaned
    QHash<QString, QString> editeursDivers; // a vendor under "Divers" → the table's, cleaned
    const auto partage = [&](QHash<QString, QString>& textes, const QString& cle, const auto& faire) {
        {
            const std::lock_guard garde(verrou);
            const auto it = textes.constFind(cle);
            if (it != textes.constEnd())
                return *it;
        }
        const QString fait = faire();
        const std::lock_guard garde(verrou);
        return *textes.insert(cle, fait);
    };
    // A thread's own copy of a text, so that the threads never count references on
    // the same text.
    const auto aSoi = [](const QString& s) { return s.isEmpty() ? s : QString(s.constData(), s.size()); };
    const auto propre = [&](const QString& s) {
        return aSoi(partage(propres, s, [&] { return tt::text::nfc(Disques::typo(s)); }));
    };

    // What a thread has met already: vendors, banks, families and groups repeat
    // from line to line; the entries a thread makes share one copy of each.
    struct Editeur {
        QString brut;                       // as found, in NFC
        std::optional<QString> resolu;      // through the vendor table, cleaned
        std::optional<QString> commeDivers; // the vendor of a patch under "Divers", cleaned
    };
    struct Banque {
        QString brut;                  // as found, in NFC
        std::optional<QString> propre; // cleaned
    };
    struct CleGroupe {
        QByteArrayView dossier;
        QByteArrayView banque;
        bool operator==(const CleGroupe& autre) const { return dossier == autre.dossier && banque == autre.banque; }
    };
    struct HacheGroupe {
        size_t operator()(const CleGroupe& c) const noexcept { return qHashMulti(0, c.dossier, c.banque); }
    };
    struct Memoire {
        QHash<QByteArrayView, Editeur> editeurs;
        QHash<QByteArrayView, Banque> banques;
        QHash<QByteArrayView, QString> familles; // in NFC
        std::unordered_map<CleGroupe, QString, HacheGroupe> groupes;
        QHash<QString, QString> banquesDivers; // "vendor › bank" → cleaned
        // The last line's folder and bank, and its group: lines of one folder follow
        // one another.
        CleGroupe derniereCle;
        QString dernierGroupe;
    };
    const tt::Split fils = tt::split(k, 1);
    std::vector<Memoire> memoires(static_cast<size_t>(fils.count));
    tt::parallelParts(k, fils, [&](int fil, int part) {
        Memoire& m = memoires[size_t(fil)];
        lignesDe(part, [&](QByteArrayView ligne, qsizetype position) {
            // The first seven fields; those after are ignored.
            QByteArrayView champs[7];
            int n = 0;
            qsizetype debutChamp = 0;
            while (n < 7) {
                const qsizetype tab = ligne.sliced(debutChamp).indexOf('\t');
                if (tab < 0) {
                    champs[n++] = ligne.sliced(debutChamp);
                    break;
                }
                champs[n++] = ligne.sliced(debutChamp, tab);
                debutChamp += tab + 1;
            }
            if (ligne.isEmpty() || n < 7 || champs[0] != marqueur)
                return;
            Patch& p = entrees[premieres[part] + position];
            p.path = tt::text::nfc(QString::fromUtf8(champs[1]));

            auto e = m.editeurs.find(champs[2]);
            if (e == m.editeurs.end())
                e = m.editeurs.insert(champs[2], Editeur{tt::text::nfc(QString::fromUtf8(champs[2])), {}, {}});
            auto b = m.banques.find(champs[3]);
            if (b == m.banques.end())
                b = m.banques.insert(champs[3], Banque{tt::text::nfc(QString::fromUtf8(champs[3])), {}});
            auto f = m.familles.constFind(champs[5]);
            if (f == m.familles.constEnd())
                f = m.familles.insert(champs[5], tt::text::nfc(QString::fromUtf8(champs[5])));

            // The group depends on the bundle's folder and the bank only: the path
            // without its last name (a path ending in "/" names its last folder).
            QByteArrayView chemin = champs[1];
            while (chemin.endsWith('/'))
                chemin.chop(1);
            const qsizetype barre = chemin.lastIndexOf('/');
            const CleGroupe cle{barre < 0 ? QByteArrayView() : chemin.first(barre), champs[3]};
            if (!(cle == m.derniereCle) || m.derniereCle.dossier.isNull()) {
                auto g = m.groupes.find(cle);
                if (g == m.groupes.end())
                    g = m.groupes.emplace(cle, groupeDe(p.path, b->brut)).first;
                m.derniereCle = cle;
                m.dernierGroupe = g->second;
            }

            // The vendor and the bank: under the "Divers" folder, the vendor from the
            // table's exact key, and the vendor folder before the bank; elsewhere the
            // vendor resolved through the table.
            if (p.path.contains(divers)) {
                if (!e->commeDivers) {
                    e->commeDivers = aSoi(partage(editeursDivers, e->brut, [&] {
                        return tt::text::nfc(Disques::typo(table.value(e->brut, QStringLiteral("Divers"))));
                    }));
                }
                p.vendor = *e->commeDivers;
                const QString texteBanque = !b->brut.isEmpty() && b->brut != e->brut ? e->brut + kSeparateurGroupe + b->brut : e->brut;
                auto d = m.banquesDivers.constFind(texteBanque);
                if (d == m.banquesDivers.constEnd())
                    d = m.banquesDivers.insert(texteBanque, propre(texteBanque));
                p.bank = *d;
            } else {
                if (!e->resolu) {
                    e->resolu = aSoi(partage(resolus, e->brut, [&] {
                        return tt::text::nfc(Disques::typo(Editeurs::resoudre(e->brut, table)));
                    }));
                }
                if (!b->propre)
                    b->propre = propre(b->brut);
                p.vendor = *e->resolu;
                p.bank = *b->propre;
            }
            // The other fields as Patch's constructor leaves them: every text in NFC,
            // a Logic patch, no disk instrument.
            p.name = tt::text::nfc(QString::fromUtf8(champs[4]));
            p.family = *f;
            p.rank = rangDesOctets(champs[6]);
            p.groupe = m.dernierGroupe;
            if (Bibliotheque::proposable(p))
                gardees[size_t(premieres[part] + position)] = true;
            else
                p = Patch();
        });
    });

    // The entries kept, closed up in order.
    qsizetype gardes = 0;
    for (qsizetype j = 0; j < lignes; ++j) {
        if (!gardees[size_t(j)])
            continue;
        if (gardes != j)
            entrees[gardes] = std::move(entrees[j]);
        ++gardes;
    }
    out.resize(gardes);
    return out;
}

} // namespace

QList<Patch> Bibliotheque::analyser(const QString& texte)
{
    const QByteArray octets = texte.toUtf8();
    return analyserOctets(QByteArrayView(octets));
}

void Bibliotheque::charger(bool forcer)
{
    // The per-family Kontakt templates are brought up to date beside the load;
    // nothing waits for them but the object's destruction.
    garder(QtConcurrent::task([] { tt::modelesKontakt().preparer(); }).withPriority(-1).spawn());

    setChargement(true);
    setMessage(::tr("Lecture de la bibliothèque de patches…"));

    const quint64 generation = ++m_generation;
    const bool depuisCache = !forcer && m_index.patches.isEmpty() && QFileInfo::exists(cache());
    // A full scan makes any older one under way useless: that one stops.
    std::shared_ptr<std::atomic_bool> arret;
    if (!depuisCache) {
        if (m_arretScan)
            m_arretScan->store(true);
        arret = std::make_shared<std::atomic_bool>(false);
        m_arretScan = arret;
    }
    const QString onglet = m_onglet;
    // The entries and the indexes of the tab shown when the load started.
    struct Resultat {
        QList<Patch> tous;
        Index index;
    };
    const auto indexes = [onglet](QList<Patch> tous) {
        Resultat r;
        // The search texts are made once the library shows.
        r.index = indexer(tous, onglet, false);
        r.tous = std::move(tous);
        return r;
    };
    auto* watcher = new QFutureWatcher<Resultat>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, depuisCache, generation, onglet] {
        watcher->deleteLater();
        // A newer load has published already: this older result is dropped.
        if (generation < m_publiee)
            return;
        const bool derniere = generation == m_generation;
        // Once this ends, what the load and the previous lists took goes back to
        // the system, off this thread. Keeping that job lets go of this finished
        // one, whose stored result would otherwise hold on to lists this object
        // may replace before the next load.
        const auto rendre = qScopeGuard([this] { garder(QtConcurrent::run(tt::rendreMemoireLibre)); });
        Resultat r = watcher->future().resultCount() > 0 ? watcher->result() : Resultat();
        const auto adopter = [&] {
            m_publiee = generation;
            remplacerTous(std::move(r.tous));
            if (onglet == m_onglet) {
                publier(std::move(r.index));
                completerRecherche();
            } else {
                appliquer();
            }
        };
        if (!derniere) {
            // A newer load is still running: it ends the loading state.
            if (r.tous.isEmpty())
                return;
            adopter();
        } else if (depuisCache) {
            if (r.tous.isEmpty()) {
                setChargement(false);
                charger(true);
                return;
            }
            adopter();
            setChargement(false);
            setMessage(std::nullopt);
        } else {
            const bool vide = r.tous.isEmpty();
            adopter();
            setChargement(false);
            if (vide)
                setMessage(::tr("Aucun instrument pour l’instant : clique sur « Analyser mes disques »."));
            else
                setMessage(m_messageApres);
            m_messageApres.reset();
        }
        Q_EMIT chargementFini();
    });
    QFuture<Resultat> travail;
    if (depuisCache)
        travail = QtConcurrent::task([indexes] { return indexes(depuisLesCaches()); }).withPriority(1).spawn();
    else
        travail = QtConcurrent::run([indexes, arret] { return indexes(appliquerNomsBanques(parUnScan(*arret))); });
    garder(QFuture<void>(travail));
    watcher->setFuture(travail);
}

void Bibliotheque::recharger()
{
    QList<Patch> liste = analyserOctets(Octets(cache()).vue());
    liste += PatchesApple::lireCache();
    setTous(appliquerNomsBanques(fusionner(std::move(liste))));
}
