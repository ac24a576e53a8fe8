#include "project/chargement.h"

#include "project/bilan.h"
#include "project/keyedarchive.h"

#include "platform/plist.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace ProjetDirect {

namespace {

// The smallest patch strip the loader accepts, and the smallest version-11 one.
constexpr qint64 kTranchePatchMin = 201;
constexpr qint64 kTrancheV11Min = 141;
// Output routing block written when the target has none of its own.
constexpr char kSortieParDefaut[] = "EE 00 00 00 00 00 80 00 80 0C 00 00 00 00 00 00";
// Start of a 76-byte plug-in body's block 60..75, before the two bytes of P.
constexpr char kBlocPlugin[] = "EE 00 00 00 00 00 80 00 80 05";
// Envi bytes 148..157 of a loaded track (icon 66 10, colour 4B unless the patch says).
constexpr char kEnviCharge[] = "66 10 00 00 00 00 00 4B 00 00";

quint8 octet(const QByteArray& b, qint64 i) { return static_cast<quint8>(b.at(i)); }
void poser(QByteArray& b, qint64 i, quint8 v) { b[i] = static_cast<char>(v); }

bool estMap(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

// A plug-in state of the patch, moved onto strip K with its value P shifted.
MorceauPtr pluginPour(const Morceau& source, qint64 k, int version)
{
    QByteArray h = source.h;
    poser32(h, 10, k);
    qint64 p = u32(h, 14);
    if (version == 16 && p >= 9)
        p -= 2;
    else if (version == 11)
        p = (p + 3) & 0xFFFFFFFF;
    poser32(h, 14, p);
    QByteArray b = source.b;
    if (b.size() == 76 && b.mid(60, 4) != hex("EE 00 00 00")) {
        QByteArray bloc = hex(kBlocPlugin);
        bloc.append(static_cast<char>((p >> 8) & 0xFF));
        bloc.append(static_cast<char>(p & 0xFF));
        bloc.append(4, '\0');
        b.replace(60, 16, bloc);
    }
    return morceau(source.tag, std::move(h), std::move(b));
}

// The patch strip S converted to the layout of version 14 and fitted to the
// project's strip D. Throws Erreur::patch when the patch cannot be used.
QByteArray trancheConvertie(QByteArray s, const QByteArray& d, bool cibleNommee, int version, const QString& nom)
{
    if (version == 11) {
        if (s.size() < kTrancheV11Min || octet(s, s.size() - 49) != 0xFF)
            throw Erreur::patch(nom);
        s.insert(132, QByteArray(12, '\0'));
        poser(s, 26, 14);
        poser(s, 28, quint8(octet(s, 28) + 3));
    }
    s.replace(6, 2, d.mid(6, 2));
    poser(s, 8, 0);
    poser(s, 9, 0);
    if (version == 16) {
        poser(s, 26, quint8(octet(s, 26) - 2));
        poser(s, 30, quint8(octet(s, 30) - 2));
        s.remove(157, 8);
    }
    s.replace(60, 16, d.mid(60, 16));
    poser(s, 128, octet(d, 128));
    if (cibleNommee)
        s.replace(92, 2, d.mid(92, 2));
    else {
        poser(s, 92, 0);
        poser(s, 93, 0);
    }
    if (octet(s, s.size() - 49) != 0xFF || octet(d, d.size() - 49) != 0xFF)
        throw Erreur::patch(nom);
    s.replace(s.size() - 48, 16, d.mid(d.size() - 48, 16));
    const QByteArray sortie = d.mid(d.size() - 32, 16);
    const bool sortiePropre = cibleNommee && sortie.count('\0') != sortie.size();
    s.replace(s.size() - 32, 16, sortiePropre ? sortie : hex(kSortieParDefaut));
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
    if (!tranche->est(Tag::auco) || tranche->b.size() < kTrancheMin || tranche->h.size() < kTailleEntete)
        throw Erreur::patch(nom);
    const qint64 k = numeroTranche(*tranche);

    QFile fichier(QDir(patch).filePath(QStringLiteral("#Root.cst")));
    if (!fichier.open(QIODevice::ReadOnly))
        throw Erreur::patch(nom);
    const Lecture cst = lire(fichier.readAll(), 0);
    if (cst.morceaux.empty() || !cst.morceaux.front()->est(Tag::auco) || cst.morceaux.front()->b.size() < kTranchePatchMin)
        throw Erreur::patch(nom);
    const QVariantMap canal = donneesPatch(patch);

    const int version = octet(cst.morceaux.front()->b, 26);
    if (!versionTrancheConnue(version))
        throw Erreur::patch(nom);
    QByteArray corps = trancheConvertie(cst.morceaux.front()->b, tranche->b, cible != nullptr, version, nom);

    Morceaux plugins;
    for (std::size_t i = 1; i < cst.morceaux.size(); ++i)
        if (cst.morceaux[i]->est(Tag::aucu))
            plugins.push_back(pluginPour(*cst.morceaux[i], k, version));

    const MorceauPtr envi = libres.env.value(k);
    if (!envi)
        throw Erreur::patch(nom);

    // The articulation set is archived before anything changes, so that a failure
    // leaves the project as it was.
    MorceauPtr genm;
    const auto articulation = canal.constFind(QStringLiteral("Channel_articulation"));
    if (articulation != canal.constEnd() && estMap(*articulation)) {
        const QByteArray archive = archiveArticulation(articulation->toMap());
        if (archive.isEmpty())
            throw Erreur::patch(nom);
        genm = morceauGenM(prochainGenM(liste), objetEnvi(*envi), archive);
    }

    // From here on nothing fails.
    tranche->b = std::move(corps);
    insererApres(liste, tranche.get(), plugins);

    QByteArray& e = envi->b;
    poser(e, 45, 1);
    poser(e, 80, 1);
    poser(e, 86, octet(e, 86) | 0x02);
    poser(e, 96, 0xC0);
    e.replace(148, 10, hex(kEnviCharge));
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
        if (m->est(Tag::genm) && m->h.size() >= 10)
            plus = qMax(plus, u32(m->h, 6));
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
