#pragma once

// Builders of what the direct Kontakt patches work from: instrument programs with
// their records (0x28, 0x47, 0x4B file references), the template Kontakt state and
// program laid out as the grafting expects, the f02 block, and the reference
// patches the application ships ("Synthes/REF KONTAKT RAPIDE.patch",
// "Synthes/kontakt-f02.bin", "PatchsVK/VK Kontakt.patch", "PatchsVK/VK SINE.patch").
//
// The shipped copies under resources/ are the output of
// `tt_ressources_kontakt <resources folder>`; a test checks that they stay equal.
// Every size field is computed from what it encloses.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tt::test::kontakt {

// --- Program records -------------------------------------------------------------

// A record: u16 id, u32 content length, the content.
QByteArray record(quint16 id, const QByteArray& contenu);

// One segment of a file reference: a type and, unless the type is 3 or 6, a text.
struct Segment {
    quint8 type = 2;
    QString texte = {};
    friend bool operator==(const Segment&, const Segment&) = default;
};
// One reference of record 0x4B and the bytes after its segments (28 for all but
// the last entry, which keeps whatever is given).
struct Reference {
    QList<Segment> segments = {};
    QByteArray queue = QByteArray(28, '\x33');
    friend bool operator==(const Reference&, const Reference&) = default;
};
// The encoded segments of one reference (u32 count, then each segment).
QByteArray segments(const QList<Segment>& segments);
// Record 0x4B: version, u32 entry count, 8 bytes, then the entries.
QByteArray record4B(const QList<Reference>& references, quint16 version = 3);
// The references of a record 0x4B made by record4B() (or rewritten from one); empty
// when it does not read.
QList<Reference> lire4B(const QByteArray& record);

// An instrument program: a 188-byte header, record 0x28 with `contenu28`, then
// record 0x47 with `contenu47`, `r4B` and a record of UTF-16 text.
struct Programme {
    QByteArray contenu28 = QByteArray::fromHex("01b5020304");
    QByteArray contenu47 = QByteArray("instrument 47 data"); // a record of 24 bytes, as in the template
    QByteArray r4B = record4B({Reference{{{3, {}}, {2, QStringLiteral("Samples")}, {5, QStringLiteral("a.wav")}}}});
    bool avec47 = true;
    bool avec4B = true;

    QByteArray octets() const;
};

// --- The template ------------------------------------------------------------------

// The template program: record 3 at 188 enclosing record 0x37 at 4425, its sizes at
// 4441 and 4486, then from 4490 records 0x40, 0x47 (24 bytes), 0x36 and 0x41;
// top-level records 0xF02, 0x4B and 0x50 after record 3.
QByteArray programmeModele();
// The template state holding `programme` compressed (see readers/gabaritkontakt.h).
QByteArray etatModele(const QByteArray& programme = programmeModele());
// A Kontakt state with nothing loaded.
QByteArray etatVide();
// The block that replaces record 0xF02.
QByteArray blocF02();
// The Kontakt plug-in state of a strip: its property list with "vstdata".
QVariantMap etatPlugin(const QByteArray& vstdata);
// A "#Root.cst" holding a strip and a Kontakt plug-in state with `vstdata`.
QByteArray cstKontakt(const QByteArray& vstdata);

// Writes "<folder>/<name>.patch" holding a Kontakt plug-in state with `vstdata`.
QString patchKontakt(const QString& folder, const QString& name, const QByteArray& vstdata = etatVide());

// Writes the four shipped resources under a resources folder; answers whether all were written.
bool ecrireRessources(const QString& ressources);

} // namespace tt::test::kontakt
