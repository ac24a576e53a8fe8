#include "builder/traductionstems.h"

#include "automation/logicbuilder.h"
#include "builder/pisteselectionnee.h"
#include "builder/listepistes.h"
#include "builder/sanscache.h"
#include "library/ll.h"
#include "platform/localisation.h"
#include "platform/text.h"

namespace Builder {

namespace {
const QString kStem = QStringLiteral("STEM ");

// The stem names the template gives that the interface language changes.
QStringList aTraduire()
{
    QStringList out;
    for (const QString& label : LL::famillesStems()) {
        const QString nom = kStem + label;
        if (!tt::text::equal(LL::stemTraduit(nom), nom))
            out << nom;
    }
    return out;
}
} // namespace

void traduireStems(LogicBuilder& b)
{
    b.headerParent = {};
    b.pause(0.8);
    const QStringList candidats = aTraduire();
    if (candidats.isEmpty())
        return;

    const LectureEntiere entiere(b);
    for (const QString& nom : candidats) {
        b.headerParent = {};
        const std::optional<QList<Header>> bloc = findBlockScrolling(b, {nom});
        if (!bloc || bloc->isEmpty())
            continue;
        // Wholly shown first: a header cut by the area's edge takes its click
        // outside the list, and the track selected before would be renamed.
        const Header h = ensureVisible(b, *bloc, {nom}).first();
        const QString nouveau = LL::stemTraduit(h.name);
        clickHeader(b, h, 0);
        b.pause(0.3);
        const std::optional<LogicBuilder::Insp> insp = inspector(b);
        if (!insp) {
            b.log(tr("⚠︎ inspecteur introuvable : « %@ » garde son nom", h.name));
            continue;
        }
        if (!insp->nameField.isNull() && LogicBuilder::norm(insp->name) != LogicBuilder::norm(h.name)) {
            b.log(tr("⚠︎ « %@ » n’a pas pu être sélectionnée : elle garde son nom", h.name));
            continue;
        }
        if (renameSelected(b, *insp, nouveau))
            b.log(tr("✓ « %@ » renommé « %@ »", h.name, nouveau));
    }
    b.headerParent = {};
}

} // namespace Builder
