/*
 * Builds the reference plug-in patches the synth tests compare against, and byte builders for
 * parts of the players' states. faire() makes each Reference: a base Audio Unit state dictionary
 * plus the keys the player's rule edits, and a StateSpec carrying the same codes. cst() turns a
 * Reference into strip bytes and ecrire() writes it as a bundle. references() and referenceNks()
 * build their values once, and writeResources() and resourceFiles() walk both in the same order.
 * The vt*, engineState and configsTTFS builders assemble byte layouts by hand, with little-endian
 * lengths from le32().
 */
#include "support/synthfixtures.h"

#include "support/logicfixtures.h"

#include "platform/roots.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace tt::test::synthes {

namespace {

// Four bytes, least significant first: 0x01020304 gives 04 03 02 01.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Packs four characters with the first in the top byte, so "abcd" gives 0x61626364. The fifth
// array slot holds the terminator and is not read.
quint32 code(const char (&c)[5])
{
    return (quint32(quint8(c[0])) << 24) | (quint32(quint8(c[1])) << 16) | (quint32(quint8(c[2])) << 8)
        | quint32(quint8(c[3]));
}

// The fields every Audio Unit state of an instrument holds.
QVariantMap etatDeBase(const QString& nom, quint32 fabricant, quint32 sousType)
{
    // Every value is stored as a qint64, the unsigned codes included. The version is 0 and the
    // type is the instrument code in every reference.
    return {
        {QStringLiteral("type"), qint64(code("aumu"))},
        {QStringLiteral("subtype"), qint64(sousType)},
        {QStringLiteral("manufacturer"), qint64(fabricant)},
        {QStringLiteral("version"), qint64(0)},
        {QStringLiteral("name"), nom},
    };
}

Reference faire(const char* nom, const QByteArray& plugin, const char (&fabricant)[5], const char (&sousType)[5],
                const QVariantMap& cles)
{
    Reference r;
    r.nom = QString::fromUtf8(nom);
    r.etat = etatDeBase(r.nom, code(fabricant), code(sousType));
    // The keys are inserted after the base fields, so a key with the same name as a base field
    // replaces it.
    for (auto it = cles.cbegin(); it != cles.cend(); ++it)
        r.etat.insert(it.key(), it.value());
    r.spec.name = plugin;
    r.spec.manufacturer = code(fabricant);
    r.spec.subtype = code(sousType);
    return r;
}

QByteArray vc2(const QByteArray& xml, bool finCompte)
{
    // Marker, 32-bit length, the XML, then one NUL. The length counts that NUL only when finCompte
    // is set, so a 10-byte XML gives length 10 or 11, and 19 bytes in all.
    return QByteArrayLiteral("VC2!") + le32(quint32(xml.size() + (finCompte ? 1 : 0))) + xml + QByteArray(1, '\0');
}

} // namespace

QByteArray vtCint(quint64 v)
{
    // Uses the fewest bytes (1 to 8) that hold v, after a leading byte giving that count, least
    // significant first: 0 gives 01 00, and 0x1234 gives 02 34 12.
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0)
        ++n;
    QByteArray b(1, char(n));
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray vtNode(const QByteArray& type, const QList<VtProp>& props, const QList<QByteArray>& enfants)
{
    // Type name, NUL and property count; then, for each property, its name, NUL, value size and
    // value; then the child count and the children's bytes, which must already be encoded by
    // vtNode.
    QByteArray b = type + QByteArray(1, '\0') + vtCint(quint64(props.size()));
    for (const VtProp& p : props)
        b += p.nom + QByteArray(1, '\0') + vtCint(quint64(p.valeur.size())) + p.valeur;
    b += vtCint(quint64(enfants.size()));
    for (const QByteArray& e : enfants)
        b += e;
    return b;
}

QByteArray vtInt(qint32 v)
{
    // Type byte 1, then four little-endian bytes; a negative value keeps its two's-complement bits
    // through the cast.
    return QByteArray(1, '\x01') + le32(quint32(v));
}

QByteArray vtDouble(double v)
{
    // The double's IEEE bits go through memcpy into an integer. They are written after type byte 4
    // as the low word, then the high word, each little-endian.
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return QByteArray(1, '\x04') + le32(quint32(bits)) + le32(quint32(bits >> 32));
}

QByteArray vtText(const QByteArray& t)
{
    return QByteArray(1, '\x05') + t + QByteArray(1, '\0');
}

QByteArray vtBool(bool v)
{
    // There is no payload: the type byte alone carries the value, 2 for true and 3 for false.
    return QByteArray(1, v ? '\x02' : '\x03');
}

QByteArray engineState(const QByteArray& inst, const QByteArray& strn, const QByteArray& queue)
{
    // Each tagged block's length covers only its own bytes, and queue is appended with no length.
    // With the Engine reference's arguments (18-byte instrument, 15-byte strn, 11-byte tail), the
    // body is 4+8+8+18+8+15+11 = 72 bytes and the whole state is 80.
    QByteArray corps = le32(1000) + QByteArray(8, '\0') + QByteArrayLiteral("inst") + le32(quint32(inst.size())) + inst
        + QByteArrayLiteral("strn") + le32(quint32(strn.size())) + strn + queue;
    return QByteArrayLiteral("eaep") + le32(quint32(corps.size())) + corps;
}

QByteArray configsTTFS(const QList<QPair<QByteArray, QByteArray>>& sections)
{
    QByteArray entete = QByteArrayLiteral("ttfs") + QByteArray(12, '\0') + le32(quint32(sections.size()));
    // The table's size must be known first, because each entry holds the absolute offset of its
    // data, and the data starts after the header and the table.
    qint64 tailleEntrees = 0;
    for (const auto& s : sections)
        tailleEntrees += 8 + s.first.size() + 1;
    QByteArray entrees;
    QByteArray donnees;
    qint64 offset = entete.size() + tailleEntrees;
    // Two sections "a" (3 bytes) and "bb" (5 bytes) give a 21-byte table, offsets 41 and 44, and
    // 49 bytes in all.
    for (const auto& [nom, contenu] : sections) {
        entrees += le32(quint32(offset)) + le32(quint32(contenu.size())) + nom + QByteArray(1, '\0');
        donnees += contenu;
        offset += contenu.size();
    }
    return entete + entrees + donnees;
}

const QList<Reference>& references()
{
    // Built once by a static initializer on the first call; later calls return the same list.
    static const QList<Reference> liste = [] {
        const QByteArray xmlDecl = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        const QByteArray modo = vtNode("MODOBASS",
                                       {{"preset", vtText("Default")},
                                        {"volume", vtDouble(0.8)},
                                        {"tuning", vtInt(0)},
                                        {"mute", vtBool(false)}},
                                       {vtNode("BASS", {{"model", vtInt(1)}, {"strings", vtInt(4)}, {"pickup", vtDouble(0.5)}}),
                                        vtNode("AMP", {{"gain", vtDouble(0.25)}, {"on", vtBool(true)}})});
        // This order is the order writeResources() and resourceFiles() walk. Two entries share one
        // manufacturer code and differ by subtype.
        return QList<Reference>{
            faire("REF SERUM", "Serum", "TsXf", "TsSr",
                  {{QStringLiteral("vstdata"), QByteArray("CcnK\0\0\0\x20" "FPCh", 12) + QByteArray(20, '\0')}}),
            faire("REF PIGMENTS", "Pigments", "TsAr", "TsPg",
                  {{QStringLiteral("Controller State"), QByteArrayLiteral("default controller state\n")},
                   {QStringLiteral("data"), QByteArrayLiteral("default processor state")}}),
            faire("REF KEYSCAPE", "Keyscape", "TsSp", "TsKs",
                  {{QStringLiteral("data0"),
                    xmlDecl + "<KeyscapeState version=\"1\">\n<SynthEngine patch=\"Default\">\n</SynthEngine>\n"
                              "</KeyscapeState>\n"}}),
            faire("REF TRAVELER", "Traveler", "TsKy", "TsTr",
                  {{QStringLiteral("jucePluginState"), vc2(xmlDecl + "<TravelerParams presetName=\"Init\"/>", false)}}),
            faire("REF MODO BASS", "MODO BASS 2", "TsIk", "TsMb", {{QStringLiteral("jucePluginState"), modo}}),
            faire("REF DECENT", "DecentSampl", "TsDs", "TsDc",
                  {{QStringLiteral("jucePluginState"), vc2(xmlDecl + "<DecentSampler/>", true)},
                   {QStringLiteral("data"), QByteArrayLiteral("default state")}}),
            faire("REF EZKEYS", "EZkeys", "TsTt", "TsEk",
                  {{QStringLiteral("vstdata"), QByteArrayLiteral("EZkeys state\nsoundlib \"Grand Piano\"\n"
                                                                 "preset \"Default\"\nknob 1 0.5\nknob 2 0.25\nend\n")},
                   {QStringLiteral("data"), QByteArrayLiteral("default state")}}),
            faire("REF EZDRUMMER", "EZdrummer", "TsTt", "TsEd",
                  {{QStringLiteral("vstdata"),
                    QByteArrayLiteral("EZdrummer state\nEZX \"Pop-Rock\"\npreset \"Default\"\nknob 1 0.5\n"
                                      "humanize 1\npos \"Kick\" \"Kick 1\"\nmixer {\nchannel 1\n}\nEZ1stuffEND\n")},
                   {QStringLiteral("data"), QByteArrayLiteral("default state")}}),
            faire("REF ENGINE PLAYER", "Engine", "TsBs", "TsEn",
                  {{QStringLiteral("jucePluginState"),
                    engineState("default instrument", QByteArray(4, '\0') + le32(7) + "default",
                                QByteArrayLiteral("engine tail"))},
                   {QStringLiteral("data"), QByteArrayLiteral("default state")}}),
            faire("REF GLASS STRINGS", "GlassString", "TsCh", "TsGs",
                  {{QStringLiteral("jucePluginState"),
                    QByteArrayLiteral("{\"dsp_settings\":{},\"preset\":\"\",\"sessionId\":\"\","
                                      "\"workingState\":{\"presetChanged\":false}}")
                        + QByteArray(1, '\0')},
                   {QStringLiteral("data"), QByteArrayLiteral("default state")}}),
        };
    }();
    return liste;
}

const Reference& referenceNks()
{
    // Kept apart from references(); writeResources() and resourceFiles() add it after that list.
    static const Reference r = faire("REF NKS", "NKS Player", "TsNi", "TsNk",
                                     {{QStringLiteral("jucePluginState"),
                                       vc2(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PLUGIN/>"), false)},
                                      {QStringLiteral("data"), QByteArrayLiteral("default state")}});
    return r;
}

const Reference& reference(const QString& nom)
{
    // Searches by exact name; an unknown name yields the first reference instead of failing.
    for (const Reference& r : references())
        if (r.nom == nom)
            return r;
    return references().first();
}

QByteArray cst(const Reference& reference)
{
    return plugins::stateChunk(reference.etat, reference.spec);
}

QString ecrire(const QString& folder, const Reference& reference)
{
    return plugins::writeReference(folder, reference.nom, cst(reference));
}

QStringList resourceFiles()
{
    QStringList fichiers;
    // Two paths per reference, the strip first and then the plist, with the NKS reference last.
    for (const Reference& r : references() + QList<Reference>{referenceNks()})
        for (const char* f : {"#Root.cst", "data.plist"})
            fichiers.append(QStringLiteral("Synthes/%1.patch/%2").arg(r.nom, QLatin1String(f)));
    return fichiers;
}

bool writeResources(const QString& resources)
{
    const QString dossier = joinPath(resources, QStringLiteral("Synthes"));
    // Stops at the first bundle missing either file and answers false; bundles written before it
    // stay on disk.
    for (const Reference& r : references() + QList<Reference>{referenceNks()}) {
        const QString bundle = ecrire(dossier, r);
        if (!QFileInfo::exists(joinPath(bundle, QStringLiteral("#Root.cst")))
            || !QFileInfo::exists(joinPath(bundle, QStringLiteral("data.plist"))))
            return false;
    }
    return true;
}

} // namespace tt::test::synthes
