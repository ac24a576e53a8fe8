// Logic's alerts met during a run: a plug-in that crashed, a project saved
// automatically after an unexpected quit.

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/logicui.h"

#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

using namespace tt;

namespace {

// Elements examined in one alert.
constexpr int kBudgetAlerte = 200;
// Characters of an unrecognised alert's text in the log.
constexpr qsizetype kTexteNote = 160;

// True when texte holds any of the words as a substring. The words are Latin-1 literals, so they
// must be written already folded, without accents.
bool contientUn(const QString& texte, std::initializer_list<const char*> mots)
{
    for (const char* m : mots)
        if (texte.contains(QLatin1String(m)))
            return true;
    return false;
}

// The first grapheme clusters of a text.
QString debut(const QString& texte, qsizetype n)
{
    const QStringList g = text::graphemes(texte);
    // Counts grapheme clusters rather than UTF-16 units, so the cut never splits a composed
    // character; a text of n clusters or fewer is returned whole.
    return g.size() <= n ? texte : g.mid(0, n).join(QString());
}

// Texts are compared folded (text::fold): case and diacritics left out, with no
// locale, so that "Problème", "Problem" and "problema" meet.
struct Alerte {
    QString texte;               // folded static texts, joined by a blank
    QList<AxElement> boutons;
};

Alerte lireAlerte(const AxElement& fenetre)
{
    QStringList textes;
    Alerte a;
    axlecture::parcourir(fenetre, kBudgetAlerte, [&](const AxElement& e) {
        const QString role = str(e, ax::Role);
        if (role == QLatin1String("AXStaticText"))
            textes << text::fold(str(e, ax::Value));
        else if (role == QLatin1String("AXButton"))
            a.boutons << e;
        return true;
    });
    // All static texts are joined in walk order, so a keyword found in any of them counts for the
    // whole alert.
    a.texte = textes.join(QLatin1Char(' '));
    return a;
}

} // namespace

std::optional<QString> LogicBuilder::gererAlertesLogic(const AxElement& dans)
{
    // A null dans falls back to app; when both are null, as before a connection, there is no
    // answer.
    const AxElement racine = dans.isNull() ? app : dans;
    if (racine.isNull())
        return std::nullopt;
    const AxReply lues = accessibility().attribute(racine, ax::Windows);
    if (lues.status != AxStatus::Success)
        return std::nullopt;
    for (const AxElement& fenetre : lues.elements()) {
        if (!logicui::isAlert(fenetre))
            continue;
        const Alerte a = lireAlerte(fenetre);

        // A plug-in crash is either "audio unit" on its own, or "plug-in" together with the word
        // for problem in English, French or Spanish.
        if (a.texte.contains(QLatin1String("audio unit"))
            || (a.texte.contains(QLatin1String("plug-in")) && contientUn(a.texte, {"problem", "probleme", "problema"}))) {
            for (const AxElement& b : a.boutons) {
                const QString titre = text::fold(str(b, ax::Title));
                // Titles are compared folded, so "Récupérer" and "Recover" both match.
                if (titre == QLatin1String("recover") || titre == QLatin1String("recuperer") || titre == QLatin1String("recuperar")) {
                    accessibility().performAction(b, ax::Press);
                    log(tr("⚠︎ Logic : un plugin a planté, « Récupérer » cliqué"));
                    return kPluginRecupere;
                }
            }
        }

        // Only alerts that hold one of these stems go on to the automatic-save handling; any other
        // alert is skipped without a log line.
        if (!contientUn(a.texte, {"auto", "unexpected", "inopin", "inesperad"}))
            continue;
        for (const AxElement& b : a.boutons) {
            const QString titre = text::fold(str(b, ax::Title));
            // Takes a button naming the saved version, but not one whose title also holds "auto",
            // so the automatically saved copy is not the one opened.
            if (contientUn(titre, {"saved", "enregistr", "guardad"}) && !titre.contains(QLatin1String("auto"))) {
                accessibility().performAction(b, ax::Press);
                log(tr("⚠︎ Logic proposait la sauvegarde automatique : version enregistrée ouverte"));
                return kVersionEnregistree;
            }
        }
        QStringList titres;
        for (const AxElement& b : a.boutons)
            titres << str(b, ax::Title);
        const QString boutons = titres.join(QStringLiteral(" | "));
        // The key is the joined button titles, so an alert that shows the same buttons again is
        // logged only once for as long as this builder lives.
        if (!alertesNotees.contains(boutons)) {
            alertesNotees.insert(boutons);
            log(tr("⚠︎ alerte de Logic non reconnue : « %@ » — boutons : %@", debut(a.texte, kTexteNote), boutons));
        }
    }
    return std::nullopt;
}
