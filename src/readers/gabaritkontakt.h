#pragma once

// Kontakt's plug-in state rebuilt for an instrument without running Kontakt: the
// application carries one reference patch whose Kontakt state (the template
// state) already holds a whole program, and an open instrument's program is
// grafted into a copy of it. The instrument's records replace the template's, its
// file references are made absolute, the program is compressed again and every
// size field that encloses a changed range is corrected.
//
// Template state ("vstdata" of the reference strip's plug-in state), little-endian:
// u64 sizes at 0 and 210; a frame stack from 250 whose length is the u64 at 250,
// holding a plain program frame (id 115, flag 0 at +48, a u64 size at +49) with an
// item at +133 whose child of type 116 holds, in its own stack, the compressed
// program frame (flag 1 at +48, expanded length at +49, compressed length n at
// +53, n bytes of FastLZ from +57).
//
// Template program: record 3 at 188, record 0x37 at 4425, u32 sizes at 4441 and
// 4486, then from 4490 a run of records among which record 0x47 (24 bytes) and,
// after it, record 0x36; top-level records 0xF02 and 0x4B after record 3.

#include "readers/kontakterreur.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariantMap>

namespace KontaktRapide {

// A size field: its offset and width in bytes (8: u64; any other width is read as
// a u32 and written back on that many bytes, 0 not written).
struct Champ {
    qint64 offset = 0;
    int largeur = 0;
    friend bool operator==(const Champ&, const Champ&) = default;
};

// Top-level records of a program: id -> [start, end) of the whole record.
using Morceaux = QMap<quint16, QPair<qint64, qint64>>;

// The parsed template. Built once per batch, then only read: etat() works on copies,
// so one template serves any number of instruments, from any thread.
class Gabarit {
public:
    // Parses the reference strip's bytes ("#Root.cst") and the f02 block. Throws
    // Erreur: gabaritIllisible (no property list with a "vstdata" data value),
    // gabarit (the state or its program is not laid out as above), or the byte
    // and decompression reasons.
    Gabarit(QByteArrayView cst, QByteArray f02);

    // The Kontakt state for an instrument: its decompressed program and the folder
    // of its own file (for its file references). Throws Erreur: banqueProtegee (the
    // program does not start with record 0x28), ancienFormat (record 0x28 lacks the
    // 0xB5 mark), structureInstrument (record 0x47 or 0x4B missing), gabarit (a
    // replaced record missing from the template), horsLimites, tailleInvraisemblable.
    QByteArray etat(QByteArrayView programme, const QString& dossierNki) const;

    const QVariantMap& pl() const { return m_pl; }  // the template's plug-in state
    const QByteArray& V() const { return m_V; }     // the template state
    const QByteArray& P() const { return m_P; }     // its program, expanded
    const QByteArray& f02() const { return m_f02; } // what replaces record 0xF02
    const QList<Champ>& champsEtat() const { return m_champsEtat; }
    const QList<Champ>& champsProgramme() const { return m_champsProgramme; }
    qint64 dsz() const { return m_dsz; }   // offset in V of the u32 expanded length
    qint64 csz() const { return m_csz; }   // offset in V of the u32 compressed length
    qint64 data() const { return m_data; } // where the compressed program begins in V
    qint64 dend() const { return m_dend; } // where it ends
    qint64 c36() const { return m_c36; }   // offset in P of record 0x36
    qint64 c47() const { return m_c47; }   // offset in P of record 0x47

private:
    QVariantMap m_pl;
    QByteArray m_V;
    QByteArray m_P;
    QByteArray m_f02;
    QList<Champ> m_champsEtat;
    QList<Champ> m_champsProgramme;
    qint64 m_dsz = 0;
    qint64 m_csz = 0;
    qint64 m_data = 0;
    qint64 m_dend = 0;
    qint64 m_c36 = 0;
    qint64 m_c47 = 0;
};

// The reference patch among the resources ("Synthes/REF KONTAKT RAPIDE.patch").
QString reference();
// The f02 block among the resources ("Synthes/kontakt-f02.bin").
QString fichierF02();
// The template of the resources. Throws Erreur: gabaritIntrouvable (the reference's
// "#Root.cst" or the f02 block cannot be read), then whatever Gabarit() throws.
Gabarit gabarit();

// The top-level records from offset 188 (a later record of an id wins). Throws
// horsLimites when a header cannot be read.
Morceaux morceauxHaut(QByteArrayView programme);

// The bytes with [debut, fin) replaced by `insertion`, after adding the change in
// length to every listed field (offsets of the input). Throws horsLimites for a
// range or field outside the bytes, tailleInvraisemblable for a field that would
// leave its width or go below zero.
QByteArray greffer(QByteArrayView octets, qint64 debut, qint64 fin, QByteArrayView insertion, const QList<Champ>& champs);

} // namespace KontaktRapide
