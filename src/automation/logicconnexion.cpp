// The connection to Logic Pro and the reads of its windows.

#include "automation/axlecture.h"
#include "automation/logicbuilder.h"
#include "automation/logicui.h"

#include "library/ll.h"
#include "automation/logicactif.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"

#include <QFileInfo>

using namespace tt;

namespace {

constexpr int kEssais = 20;
const QString kLogicApp = QStringLiteral("logicApp");

QString vraiFaux(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// The titles as a list for the log: ["Essai - Pistes", "a \"b\""].
QString listeDeTitres(const QStringList& titres)
{
    QStringList cites;
    // t is taken by copy, so escaping leaves the caller's list untouched. Backslashes are doubled
    // before quotes are escaped, so the backslash added before each quote is not doubled too.
    for (QString t : titres) {
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        cites << QLatin1Char('"') + t + QLatin1Char('"');
    }
    return QLatin1Char('[') + cites.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList titresDe(const QList<AxElement>& fenetres)
{
    QStringList titres;
    for (const AxElement& f : fenetres)
        titres << str(f, ax::Title);
    return titres;
}

} // namespace

QString LogicBuilder::nomDuProjet(const QString& package)
{
    QString chemin = package;
    // Trailing slashes are dropped, keeping a lone "/", because a trailing slash would leave
    // QFileInfo with an empty name. completeBaseName removes only the last suffix: "A.b.logicx"
    // gives "A.b".
    while (chemin.size() > 1 && chemin.endsWith(QLatin1Char('/')))
        chemin.chop(1);
    return text::nfc(QFileInfo(chemin).completeBaseName());
}

bool LogicBuilder::fenetreDuProjet(const QString& titre, const QString& nom)
{
    const QString t = text::nfc(titre);
    const QString n = text::nfc(nom);
    // Example with nom "Essai": for "Essai 2 - Pistes" the rest is " 2 - Pistes", which is
    // rejected; for "Essai - Pistes" it begins with " - " and is accepted.
    if (!t.startsWith(n))
        return false;
    const QStringView suite = QStringView(t).mid(n.size());
    return suite.isEmpty() || suite.startsWith(QLatin1String(" - ")) || suite.startsWith(QLatin1String(".logicx"));
}

bool LogicBuilder::autreProjet(const QString& titre, const QString& nom)
{
    // A title with neither " - " nor ".logicx" is never taken for another project.
    return !titre.isEmpty() && !fenetreDuProjet(titre, nom)
        && (titre.contains(QLatin1String(" - ")) || titre.contains(QLatin1String(".logicx")));
}

QList<AxElement> LogicBuilder::windows() const
{
    return logicui::windows(app);
}

AxElement LogicBuilder::mainWindow() const
{
    for (const AxElement& w : windows())
        if (LL::fenetrePistes(str(w, ax::Title)))
            return w;
    return {};
}

bool LogicBuilder::logicActive() const
{
    if (!logic)
        return false;
    const std::optional<RunningApplication> now = workspace().runningApplication(logic->pid);
    // The process is read again each time, because the stored logic is only the snapshot taken at
    // connect.
    return now && now->active;
}

void LogicBuilder::dormir(double seconds)
{
    // Unlike pause, this sleep ignores the stop flag and converts straight to milliseconds.
    const auto ms = std::chrono::milliseconds(static_cast<qint64>(std::max(0.0, seconds * 1000.0)));
    if (tt::clock().sleepFor(ms, &task) == SleepResult::Cancelled)
        throw TaskCancelled();
}

void LogicBuilder::connect()
{
    IAccessibility& acc = accessibility();
    if (!acc.isProcessTrusted(false))
        throw BuildError::msg(tr("TesmoraTemplate n’a pas l’autorisation Accessibilité (Réglages Système › Confidentialité et sécurité › Accessibilité)."));
    const std::optional<RunningApplication> courant = LogicActif::app();
    if (!courant)
        throw BuildError::msg(tr("Logic Pro n’est pas ouvert."));
    logic = courant;
    // The bundle path is remembered under "logicApp" only when it is known.
    if (!courant->bundlePath.isEmpty())
        Defaults::setValue(kLogicApp, courant->bundlePath);
    app = acc.applicationElement(courant->pid);
    // Every later accessibility read on app waits up to 4 s.
    acc.setMessagingTimeout(app, 4.0);

    log(tr("[logic] pid %lld, actif=%@, fenêtres=%ld, projet=%@", courant->pid, vraiFaux(logicActive()),
           static_cast<qint64>(windows().size()), vraiFaux(!mainWindow().isNull())));

    for (int essai = 1; essai <= kEssais; ++essai) {
        // Once a tracks window shows, every remaining attempt skips at once: no alert handling, no
        // sleep and no log line.
        if (!mainWindow().isNull())
            continue;
        gererAlertesLogic();
        mettreDevant(*logic);
        acc.setAttribute(app, ax::Frontmost, true);
        // The menu pick is tried only from the third attempt, and only while Logic is active and
        // shows no window at all.
        if (essai >= 3 && logicActive() && windows().isEmpty() && choisirFenetreProjetDansMenu())
            log(tr("[logic] fenêtre du projet choisie dans le menu Fenêtre"));
        dormir(0.5);
        log(tr("[logic] essai %ld : actif=%@, fenêtres=%@", essai, vraiFaux(logicActive()), listeDeTitres(titresDe(windows()))));
    }

    const QStringList titres = titresDe(windows());
    // This check also runs when a tracks window exists: an open "choisir un projet" window ends
    // the connection with its own message.
    for (const QString& t : titres)
        if (LL::est(t, QStringLiteral("choisir un projet")))
            throw BuildError::msg(tr("La fenêtre « Choisir un projet » de Logic est ouverte : créez le projet (ou fermez-la), puis relancez."));
    if (mainWindow().isNull()) {
        QString vues = titres.join(QStringLiteral(", "));
        if (vues.isEmpty())
            vues = tr("aucune");
        throw BuildError::msg(tr("Aucun projet ouvert dans Logic (fenêtre « … - Pistes »). Fenêtres vues : %@.", vues));
    }
}

bool LogicBuilder::choisirFenetreProjetDansMenu()
{
    const AxElement menuBar = logicui::menuBar(app);
    if (menuBar.isNull())
        return false;
    const QList<AxElement> titres = axlecture::enfantsDeRole(menuBar, QStringLiteral("AXMenuBarItem"));
    // Titles are walked from the last to the first. The first matching item found is pressed, and
    // no other title is tried, even when that press fails.
    for (qsizetype i = titres.size() - 1; i >= 0; --i) {
        QList<AxElement> items;
        for (const AxElement& menu : axlecture::enfantsDeRole(titres.at(i), QStringLiteral("AXMenu")))
            items << axlecture::enfantsDeRole(menu, QStringLiteral("AXMenuItem"));
        for (const AxElement& item : items)
            if (LL::fenetrePistes(axlecture::label(item)))
                return accessibility().performAction(item, ax::Press) == AxStatus::Success;
    }
    return false;
}

void LogicBuilder::activate()
{
    if (stopRequested.load())
        throw BuildError::stop();
    if (logic)
        mettreDevant(*logic);
    // The window is made main and raised only when a tracks window exists; otherwise only the
    // application is brought forward.
    if (const AxElement principale = mainWindow(); !principale.isNull()) {
        accessibility().setAttribute(principale, ax::Main, true);
        accessibility().performAction(principale, ax::Raise);
    }
    pause(0.15);
}
