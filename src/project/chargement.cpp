#include "project/chargement.h"

#include "project/bilan.h"
#include "project/keyedarchive.h"

#include "platform/plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ProjetDirect {

namespace {

// The smallest patch strip the loader accepts, and the smallest any known
// version's layout takes (version 11's), under which a strip is cut.
constexpr qint64 kTranchePatchMin = 201;
constexpr qint64 kTrancheV11Min = 141;
// Output routing block written when the target has none of its own.
constexpr char kSortieParDefaut[] = "EE 00 00 00 00 00 80 00 80 0C 00 00 00 00 00 00";
// Start of a 76-byte plug-in body's block 60..75, before the two bytes of P.
constexpr char kBlocPlugin[] = "EE 00 00 00 00 00 80 00 80 05";

bool estMap(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

// A plug-in state of the patch, moved onto strip K with its value P shifted.
MorceauPtr pluginPour(const Morceau& source, qint64 k, int version)
{
    using namespace OctetsPlugin;
    const MorceauPtr plugin = morceau(source.tag, source.entete, source.corps);
    poserNumeroTranche(*plugin, k);
    qint64 p = valeurPlugin(*plugin);
    if (version == 16 && p >= 9)
        p -= 2;
    else if (version == 11)
        p = (p + 3) & 0xFFFFFFFF;
    poserValeurPlugin(*plugin, p);
    QByteArray& b = plugin->corps;
    if (b.size() == kTailleCorps && b.mid(kBloc, 4) != hex("EE 00 00 00")) {
        QByteArray bloc = hex(kBlocPlugin);
        bloc.append(static_cast<char>((p >> 8) & 0xFF));
        bloc.append(static_cast<char>(p & 0xFF));
        bloc.append(4, '\0');
        b.replace(kBloc, bloc.size(), bloc);
    }
    return plugin;
}

// The patch strip S (of a known version, at least kTranchePatchMin bytes)
// converted to the layout of version 14 and fitted to the project's strip D.
// Throws Erreur::patch when the patch cannot be used.
QByteArray trancheConvertie(QByteArray s, const QByteArray& d, bool cibleNommee, int version, const QString& nom)
{
    using namespace OctetsTranche;
    const auto marqueur = [](const QByteArray& b) { return u8(b, b.size() - kMarqueurFin); };
    if (version == 11) {
        if (marqueur(s) != 0xFF)
            throw Erreur::patch(nom, {Raison::Motif::formeInconnue});
        s.insert(kInsertionV11, QByteArray(kTailleInsertionV11, '\0'));
        poser8(s, kVersion, 14);
        poser8(s, kCompte28, quint8(u8(s, kCompte28) + 3));
    }
    s.replace(kIdentite, 2, d.mid(kIdentite, 2));
    poser8(s, kEffaces, 0);
    poser8(s, kEffaces + 1, 0);
    if (version == 16) {
        poser8(s, kVersion, quint8(u8(s, kVersion) - 2));
        poser8(s, kCompte30, quint8(u8(s, kCompte30) - 2));
        s.remove(kRetraitV16, kTailleRetraitV16);
    }
    s.replace(kBloc, kTailleBloc, d.mid(kBloc, kTailleBloc));
    poser8(s, kOctet128, u8(d, kOctet128));
    if (cibleNommee)
        s.replace(kSortie, 2, d.mid(kSortie, 2));
    else
        s.replace(kSortie, 2, QByteArray(2, '\0'));
    if (marqueur(s) != 0xFF)
        throw Erreur::patch(nom, {Raison::Motif::formeInconnue});
    if (marqueur(d) != 0xFF)
        throw Erreur::patch(nom, {Raison::Motif::piste});
    s.replace(s.size() - kBlocFin, kTailleFin, d.mid(d.size() - kBlocFin, kTailleFin));
    const QByteArray sortie = d.mid(d.size() - kSortieFin, kTailleFin);
    const bool sortiePropre = cibleNommee && sortie.count('\0') != sortie.size();
    s.replace(s.size() - kSortieFin, kTailleFin, sortiePropre ? sortie : hex(kSortieParDefaut));
    return s;
}

void insererApres(Morceaux& liste, const Morceau* repere, const Morceaux& nouveaux)
{
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        if (it->get() == repere) {
            liste.insert(it + 1, nouveaux.begin(), nouveaux.end());
            return;
        }
    }
}

} // namespace

QVariantMap donneesPatch(const QString& patch)
{
    const auto doc = tt::Plist::readFile(QDir(patch).filePath(QStringLiteral("data.plist")));
    if (!doc || !estMap(doc->root))
        return {};
    const QVariant canaux = doc->root.toMap().value(QStringLiteral("channels"));
    if (canaux.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList liste = canaux.toList();
    if (liste.isEmpty())
        return {};
    for (const QVariant& canal : liste)
        if (!estMap(canal))
            return {};
    return liste.first().toMap();
}

void nommer(const QString& patch, const QString& nom, Morceaux& liste, Contexte& contexte)
{
    const Libres libres = pistesLibres(liste);
    for (const MorceauPtr& tranche : libres.libres) {
        const MorceauPtr envi = libres.env.value(numeroTranche(*tranche));
        if (!envi || contexte.estNommee(*envi) || contexte.estChargee(*tranche))
            continue;
        renommerEnvi(*envi, nom, donneesPatch(patch));
        contexte.nommees.insert(objetEnvi(*envi));
        return;
    }
    throw Erreur::tropDePistes(0);
}

void charger(const QString& patch, const QString& nom, const MorceauPtr& cible, Morceaux& liste, Contexte& contexte)
{
    const Libres libres = pistesLibres(liste);
    MorceauPtr tranche = cible;
    if (!tranche) {
        for (const MorceauPtr& libre : libres.libres) {
            if (!contexte.estChargee(*libre)) {
                tranche = libre;
                break;
            }
        }
        if (!tranche)
            throw Erreur::tropDePistes(0);
    } else if (contexte.estChargee(*tranche)) {
        // A strip takes one patch per build, even when it stays free afterwards.
        throw Erreur::tropDePistes(0);
    }
    if (!tranche->est(Tag::auco) || tranche->corps.size() < kTrancheMin || tranche->entete.size() < kTailleEntete)
        throw Erreur::patch(nom, {Raison::Motif::piste});
    const qint64 k = numeroTranche(*tranche);

    QFile fichier(QDir(patch).filePath(QStringLiteral("#Root.cst")));
    if (!fichier.open(QIODevice::ReadOnly)) {
        if (QFileInfo(fichier).isFile())
            throw Erreur::patch(nom, {Raison::Motif::trancheIllisible});
        // Nothing at all at the bundle's path, not even a link: it went away after
        // the library listed it.
        const QFileInfo bundle(patch);
        if (!bundle.exists() && !bundle.isSymLink())
            throw Erreur::patch(nom, {Raison::Motif::introuvable});
        throw Erreur::patch(nom, {Raison::Motif::sansTranche});
    }
    const Lecture cst = lire(fichier.readAll(), 0);
    if (cst.morceaux.empty() || !cst.morceaux.front()->est(Tag::auco))
        throw Erreur::patch(nom, {Raison::Motif::trancheIllisible});
    // A version the loader does not know says so before the length: the length
    // each layout needs is only known for the known ones.
    const int version = versionTranche(*cst.morceaux.front());
    if (version >= 0 && !versionTrancheConnue(version))
        throw Erreur::patch(nom, {Raison::Motif::versionInconnue, version});
    // Under the size the conversion needs, a strip of a known version is in a form
    // this writer cannot convert (Logic saves some version-16 strips in 196 bytes);
    // one shorter than any known layout, or too short to hold its version, is
    // plainly cut.
    const qint64 taille = cst.morceaux.front()->corps.size();
    if (taille < kTranchePatchMin) {
        if (version < 0 || taille < kTrancheV11Min)
            throw Erreur::patch(nom, {Raison::Motif::trancheCourte});
        throw Erreur::patch(nom, {Raison::Motif::formeNonEcrite, version, taille});
    }
    const QVariantMap canal = donneesPatch(patch);
    QByteArray corps = trancheConvertie(cst.morceaux.front()->corps, tranche->corps, cible != nullptr, version, nom);

    Morceaux plugins;
    for (std::size_t i = 1; i < cst.morceaux.size(); ++i)
        if (cst.morceaux[i]->est(Tag::aucu))
            plugins.push_back(pluginPour(*cst.morceaux[i], k, version));

    const MorceauPtr envi = libres.env.value(k);
    if (!envi)
        throw Erreur::patch(nom, {Raison::Motif::piste});

    // The articulation set is archived before anything changes, so that a failure
    // leaves the project as it was.
    MorceauPtr genm;
    const auto articulation = canal.constFind(QStringLiteral("Channel_articulation"));
    if (articulation != canal.constEnd() && estMap(*articulation)) {
        const QByteArray archive = archiveArticulation(articulation->toMap());
        if (archive.isEmpty())
            throw Erreur::patch(nom, {Raison::Motif::articulation});
        genm = morceauGenM(prochainGenM(liste), objetEnvi(*envi), archive);
    }

    // From here on nothing fails.
    tranche->corps = std::move(corps);
    insererApres(liste, tranche.get(), plugins);

    marquerEnviCharge(*envi);
    renommerEnvi(*envi, nom, canal, true);

    if (genm) {
        auto dernier = std::find_if(liste.rbegin(), liste.rend(), [](const MorceauPtr& m) { return m->est(Tag::genm); });
        if (dernier == liste.rend())
            liste.push_back(genm);
        else
            liste.insert(dernier.base(), genm);
    }
    contexte.chargees.insert(tranche.get());
}

qint64 prochainGenM(const Morceaux& liste)
{
    qint64 plus = 0;
    for (const MorceauPtr& m : liste)
        if (m->est(Tag::genm) && numeroGenM(*m) >= 0)
            plus = qMax(plus, numeroGenM(*m));
    return plus + 4;
}

MorceauPtr morceauGenM(qint64 numero, qint64 objetEnvi, const QByteArray& archive)
{
    QByteArray h = hex("01 00 1E 00 00 00");
    h += le32(numero);
    h += hex("FF FF FF FF FF FF FF FF 02 00 00 00 02 00");

    const qint64 a = archive.size();
    QByteArray b;
    b.reserve(36 + a);
    b += le64(quint64(a + 36));
    b += le32(20);
    b += le32(objetEnvi);
    b += hex("FF FF FF FF FF FF FF FF");
    b += le32(0);
    b += le32(a);
    b += le32(0);
    b += archive;
    return morceau(QByteArray(Tag::genm), std::move(h), std::move(b));
}

QByteArray archiveArticulation(const QVariantMap& articulation)
{
    const QVariantMap racine{{QStringLiteral("ArticulationHandler"), articulation}};
    const auto relu = tt::Plist::parse(tt::Plist::serialise(racine, tt::Plist::Format::Binary));
    if (!relu)
        return {};
    return tt::KeyedArchive::archive(relu->root);
}

} // namespace ProjetDirect
