#pragma once

// Builders of Kontakt instrument containers (".nki"): items with their tag, frame
// stack and child list, frame stacks, and program frames holding a FastLZ-
// compressed program. Every size field is computed from what it encloses.

#include "readers/kontakterreur.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

namespace tt::test::kontakt {

// A frame: 20-byte header (u64 size with header, 4 bytes, u32 id at +12, 4 bytes),
// then its content. Nest frames by giving one as the content of another: the next
// frame of a stack starts right after its parent's header.
QByteArray cadre(quint32 id, const QByteArray& contenu);
// The innermost frame (id 1) with `octets` bytes of content.
QByteArray cadreFin(int octets = 8);
// A program frame (id 115) as the reader expects it: an innermost frame filling
// +20..+48, then the flag byte at +48, the expanded length at +49, the compressed
// length n at +53 and n bytes of FastLZ level 2 from +57.
QByteArray cadreProgramme(const QByteArray& programme);
// The same with every field given: flag, expanded length and the stream as is.
QByteArray cadreProgrammeBrut(quint8 drapeau, quint32 longueur, const QByteArray& flux);

// An item: 40-byte header (u64 size at 0, tag at 12), its frame stack from 40,
// then, when it has children (or a declared count), the child list: u32 0, u32
// count, and per child 8 bytes, the u32 type and the child item.
struct Element {
    QByteArray tag = QByteArrayLiteral("hsin");
    QByteArray pile = cadreFin();
    QList<QPair<quint32, Element>> enfants = {};
    std::optional<quint32> nombreDeclare = {}; // a count written instead of the real one

    QByteArray octets() const;
};

// An instrument file: the "hsin" item with one child of type 3 whose child of
// type 116 holds `pileDonnees` as its frame stack; zeros are appended up to the
// container's 220-byte minimum.
QByteArray instrument(const QByteArray& pileDonnees);
// An instrument whose data stack is a frame 100 around a program frame of `programme`.
QByteArray instrumentAvecProgramme(const QByteArray& programme);

// The reason a call fails with, or nothing when it succeeds.
std::optional<KontaktRapide::Erreur::Motif> echec(const std::function<void()>& appel);

// Writes a little-endian number of `largeur` bytes at `position`.
void poser(QByteArray& octets, qsizetype position, quint64 valeur, int largeur);

} // namespace tt::test::kontakt
