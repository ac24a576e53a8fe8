// The tidy's template import, its first stage: the working copy, the chooser of
// File › Import › Logic Projects…, the copy's path given to its go-to sheet, and
// Logic's refusal. The lines are the tidy's own French diagnostics, untranslated.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/fenetresimport.h"
#include "automation/logicactif.h"
#include "library/dossiers.h"
#include "platform/input.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/treecopy.h"

#include <QDir>
#include <QFileInfo>

using tt::AxElement;
namespace fi = tt::fenetresimport;

namespace {

// The chooser is polled up to 24 times, 0.25 s apart, so it gets about 6 s to appear.
constexpr int kRegardsSelecteur = 24;

const QString kStaticText = QStringLiteral("AXStaticText");

void presser(const AxElement& e)
{
    tt::accessibility().performAction(e, tt::ax::Press);
}

// The chooser's Cancel button, when it has one.
void cancelPanel(const AxElement& selecteur)
{
    // Finds a button labelled "annuler" within the cancel budget; if there is none, the chooser is
    // left as it is.
    if (const AxElement annuler = fi::bouton(selecteur, fi::kBudgetAnnuler, QStringLiteral("annuler")); !annuler.isNull())
        presser(annuler);
}

// The path as entered: absolute, without a trailing slash.
QString cheminAbsolu(const QString& chemin)
{
    // A relative path resolves against the current directory. The loop strips trailing slashes but
    // leaves a lone "/", so "/a/b/" gives "/a/b".
    QString c = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    while (c.size() > 1 && c.endsWith(u'/'))
        c.chop(1);
    return c;
}

} // namespace

std::optional<QString> ProjectOrganizer::fxTemplate()
{
    return Dossiers::modele(QStringLiteral("ReverbBus.logicx"));
}

// Old working copies are purged first. The copy is named after the source's base name and the
// epoch seconds, so "/x/Orch.logicx" at second 12345 becomes "Orch 12345.logicx" in the working
// folder. Two calls within the same second share a name. If the copy fails, the caller gets url
// back unchanged.
QString ProjectOrganizer::workingCopy(const QString& url)
{
    const QDateTime maintenant = tt::clock().now();
    const QString dossier = Dossiers::travail();
    Dossiers::purgerCopiesDeTravail(maintenant);
    const QString source = cheminAbsolu(url);
    const QString nom = QFileInfo(source).completeBaseName();
    const QString copie = tt::joinPath(dossier, QStringLiteral("%1 %2.logicx").arg(nom).arg(maintenant.toSecsSinceEpoch()));
    const tt::FileResult r = tt::copyTree(source, copie);
    if (r)
        return copie;
    log(QStringLiteral("import : copie de travail impossible (") + r.text() + QStringLiteral("), modèle d’origine utilisé"));
    return url;
}

std::optional<QString> ProjectOrganizer::importAlert()
{
    // Only the first window that carries a refusal text is handled.
    for (const AxElement& fenetre : windows()) {
        const std::optional<QString> message = fi::texteDeRefus(fenetre);
        if (!message)
            continue;
        // One other text of the window (an empty one is no text), read before the
        // button closes it.
        QString autre;
        // Returning false from the visitor stops the walk at the first non-empty static text that
        // differs from the message.
        tt::axlecture::parcourir(fenetre, fi::kBudgetRefus, [&](const AxElement& e) {
            if (str(e, tt::ax::Role) != kStaticText)
                return true;
            const QString t = str(e, tt::ax::Value);
            if (!t.isEmpty() && t != *message) {
                autre = t;
                return false;
            }
            return true;
        });
        if (const AxElement bouton = fi::boutonDeRefus(fenetre); !bouton.isNull())
            presser(bouton);
        // The two texts are joined by one space, or the message is returned alone when no other
        // text was found.
        return autre.isEmpty() ? *message : *message + QLatin1Char(' ') + autre;
    }
    return std::nullopt;
}

bool ProjectOrganizer::importTemplate(const QString& url, const Keep& keep)
{
    // Keys reach Logic only.
    const auto touche = [this](quint16 code, quint64 flags = 0) {
        if (m_logic)
            bot.key(code, flags);
    };

    progress(QStringLiteral("Importing template “") + QFileInfo(cheminAbsolu(url)).completeBaseName() + QStringLiteral("”"));
    // If the copy failed, this is the absolute path of the template itself.
    const QString chemin = cheminAbsolu(workingCopy(url));
    frontMainWindow();

    // The tracks come in after the project's last one.
    const QList<Header> entetes = collectAllHeaders();
    // The last track is the one with the highest index, not the last header collected; an empty
    // project skips the selection.
    if (!entetes.isEmpty()) {
        const Header derniere = *std::max_element(entetes.cbegin(), entetes.cend(),
                                                  [](const Header& a, const Header& b) { return a.index < b.index; });
        clickHeader(derniere, 0);
        log(QStringLiteral("dernière piste sélectionnée : « ") + derniere.name + QStringLiteral(" » (piste ")
            + QString::number(derniere.index) + QStringLiteral(")"));
    }

    if (!pressMenu({QStringLiteral("Fichier"), QStringLiteral("Importer"), QStringLiteral("Projets Logic…")})) {
        log(QStringLiteral("import : menu Fichier › Importer › Projets Logic introuvable"));
        return false;
    }

    // The chooser, in its own time.
    AxElement selecteur;
    // Starting the counter at 1 and failing above kRegardsSelecteur allows exactly 24 looks.
    for (int regard = 1; selecteur.isNull(); ++regard) {
        if (regard > kRegardsSelecteur) {
            log(QStringLiteral("import : le sélecteur de fichiers ne s’est pas ouvert"));
            return false;
        }
        dormir(0.25);
        selecteur = fi::selecteur(windows());
    }
    tt::accessibility().performAction(selecteur, tt::ax::Raise);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);

    // The go-to sheet: the path set into its field, never typed.
    touche(tt::keys::G, tt::keys::CommandFlag | tt::keys::ShiftFlag);
    dormir(0.8);
    const AxElement champ = fi::focalise(app);
    // Escape closes the sheet and Cancel the chooser. A missing field abandons silently; a field
    // of the wrong role is logged first.
    const auto abandonner = [&] {
        touche(tt::keys::Escape);
        cancelPanel(selecteur);
        return false;
    };
    if (champ.isNull())
        return abandonner();
    if (!fi::estChampDeSaisie(champ)) {
        log(QStringLiteral("import : le champ « Aller au dossier » n’a pas le focus (") + str(champ, tt::ax::Role) + QStringLiteral(")"));
        return abandonner();
    }
    tt::accessibility().setAttribute(champ, tt::ax::Value, chemin);
    dormir(0.4);
    // The value is read back after 0.4 s; a path that did not take abandons the import rather than
    // going on with a wrong folder.
    if (str(champ, tt::ax::Value) != chemin) {
        log(QStringLiteral("import : le chemin n’a pas pu être saisi"));
        return abandonner();
    }
    touche(tt::keys::Return);
    dormir(1.2);

    // Confirmed: its Import button, else Return.
    if (const AxElement importer = fi::bouton(selecteur, fi::kBudgetSelecteur, QStringLiteral("importer")); !importer.isNull())
        presser(importer);
    else
        touche(tt::keys::Return);
    dormir(0.8);

    // A refusal is read and dismissed before browsing, and it ends the import.
    if (const std::optional<QString> refus = importAlert()) {
        log(QStringLiteral("import refusé par Logic : ") + *refus);
        return false;
    }
    return importFromBrowser(keep);
}
