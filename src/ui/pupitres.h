#pragma once

// The patch list of a bank, apart from its widgets: how its patches are split into
// sections (by orchestral desk, or by the patches' own sub-folder group), when a
// long section is folded, and the texts of its counters, badges and tooltips.

#include "library/patch.h"

#include <QList>
#include <QString>

namespace Pupitres {

// The patches a folded section shows.
inline constexpr qsizetype kReplie = 30;
// A list of one section folds past this many patches; of several, past kSeuilPlusieurs.
inline constexpr qsizetype kSeuilUnique = 120;
inline constexpr qsizetype kSeuilPlusieurs = 45;

// The section of the patches that have no group.
QString general();

struct Section {
    QString nom; // a desk name or a group, in French (shown translated)
    QList<Patch> patches;
    friend bool operator==(const Section&, const Section&) = default;
};

// Whether the list is split by group: more than half of its patches have one, or
// every patch is a factory patch (vendor "Apple" or "Alchemy").
bool parGroupe(const QList<Patch>& patches);
// The sections: patches grouped by key, each section sorted by name (Finder order,
// stable); sections by name (Finder order) when by group, else by the rank of
// their first patch, then by name in character-code order.
QList<Section> sections(const QList<Patch>& patches);

// The fold threshold of a list with this many sections.
qsizetype seuil(qsizetype sections);
// Whether a section of n patches folds under that threshold.
inline bool repliable(qsizetype n, qsizetype seuil) { return n > seuil; }
// The patches a section of n shows: all when unfolded or not foldable, else kReplie.
qsizetype visibles(qsizetype n, qsizetype seuil, bool ouvert);
// The key that remembers an unfolded section: the list's title, "/", the section.
QString cleRepli(const QString& titre, const QString& section);

// "c/n" once at least one is ticked, else "n".
QString compteur(qsizetype coches, qsizetype n);

// The header link: "Tout décocher" when every patch is ticked, else "Tout cocher".
QString lienTout(bool toutCoche);
// The fold button: "Afficher les %lld autres" (n − 30) while folded, else "Replier".
QString texteRepli(qsizetype n, bool ouvert);

// A patch's tooltip: its name for a Logic patch, else a text naming its player.
QString infobulle(const Patch& patch);
// The player badge of a disk instrument ("K", "S", "SP"); empty for a Logic patch.
QString badge(const Patch& patch);
QString infobulleBadge(const Patch& patch);
QString infobulleEmpreinte();

} // namespace Pupitres
