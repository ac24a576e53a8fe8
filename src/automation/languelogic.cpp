/*
 * Checks, once per process, whether the running Logic shows its menus in a language the app reads,
 * and if not, offers to ask for that language by e-mail. verifier finds Logic among the running
 * applications and reads its menu bar titles through accessibility. A folded title equal to the
 * English, French or Spanish File menu counts as supported. Otherwise it shows the alert built by
 * alerte, whose second button opens a prefilled mailto link from DemandeLangue. That link names
 * the language from the third menu's raw title and adds the app, Logic and system versions.
 */
#include "automation/languelogic.h"

#include "automation/logicactif.h"

#include "platform/accessibility.h"
#include "platform/adresses.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/workspace.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUrlQuery>

#include <atomic>

namespace LangueLogic {

namespace {

// Set only once a menu bar with at least five titles was read. A call made before Logic's menus
// can be read leaves it false, so a later call tries again.
std::atomic<bool> g_dejaVerifiee{false};

const QString kLogicMobile = QStringLiteral("com.apple.mobilelogic");

QString titre(tt::IAccessibility& ax, const tt::AxElement& element)
{
    const tt::AxReply r = ax.attribute(element, tt::ax::Title);
    // Empty when the title cannot be read or is not text.
    return r.status == tt::AxStatus::Success && r.text() ? *r.text() : QString();
}

QString versionLogic(const tt::RunningApplication& logic)
{
    // "?" marks a version that cannot be found: no bundle path, or a bundle with no short version
    // string.
    if (logic.bundlePath.isEmpty())
        return QStringLiteral("?");
    // The platform reads the running application's bundle information.
    if (!logic.version.isEmpty())
        return logic.version;
    const QString v = tt::bundleInformation(logic.bundlePath).value(QStringLiteral("CFBundleShortVersionString")).toString();
    return v.isEmpty() ? QStringLiteral("?") : v;
}

} // namespace

bool dejaVerifiee()
{
    return g_dejaVerifiee.load();
}

void setDejaVerifiee(bool verifiee)
{
    g_dejaVerifiee.store(verifiee);
}

tt::AlertRequest alerte(int langue, const QString& nomAppli)
{
    tt::AlertRequest a;
    // 1 selects French, 2 selects Spanish, and any other code selects English.
    switch (langue) {
    case 1:
        a.message = QStringLiteral("Logic Pro est dans une langue que %@ ne lit pas encore");
        a.informativeText = QStringLiteral(
            "%@ fonctionne avec Logic Pro en anglais, français ou espagnol. Pour changer seulement la langue de Logic : "
            "Réglages Système › Général › Langue et région › Applications › +, choisissez Logic Pro et Français (ou English), "
            "puis relancez Logic.\n\n"
            "Vous voulez %@ dans votre langue ? Dites-le-nous : nous traduisons les langues les plus demandées.");
        a.buttons = {QStringLiteral("OK"), QStringLiteral("Demander ma langue")};
        break;
    case 2:
        a.message = QStringLiteral("Logic Pro está en un idioma que %@ aún no lee");
        a.informativeText = QStringLiteral(
            "%@ funciona con Logic Pro en inglés, francés o español. Para cambiar solo el idioma de Logic: "
            "Ajustes del Sistema › General › Idioma y región › Aplicaciones › +, elija Logic Pro y Español (o English), "
            "y reinicie Logic.\n\n"
            "¿Quiere %@ en su idioma? Díganoslo: traducimos los idiomas más solicitados.");
        a.buttons = {QStringLiteral("OK"), QStringLiteral("Solicitar mi idioma")};
        break;
    default:
        a.message = QStringLiteral("Logic Pro is in a language %@ doesn't read yet");
        a.informativeText = QStringLiteral(
            "%@ works with Logic Pro in English, French or Spanish. To change only Logic's language: "
            "System Settings › General › Language & Region › Applications › +, choose Logic Pro and English, "
            "then restart Logic.\n\n"
            "Would you like %@ in your language? Tell us: we translate the most requested ones.");
        a.buttons = {QStringLiteral("OK"), QStringLiteral("Request my language")};
        break;
    }
    // Each "%@" becomes nomAppli: one in the message, two in the informative text.
    a.message.replace(QStringLiteral("%@"), nomAppli);
    a.informativeText.replace(QStringLiteral("%@"), nomAppli);
    return a;
}

QString plier(const QString& titre)
{
    return tt::text::fold(titre);
}

void verifier(const QString& nomAppli)
{
    if (dejaVerifiee())
        return;
    std::optional<tt::RunningApplication> logic;
    for (const tt::RunningApplication& a : tt::workspace().runningApplications()) {
        // The first application still running with either bundle identifier is taken.
        if (!a.terminated && (a.bundleIdentifier == LogicActif::kBundleId || a.bundleIdentifier == kLogicMobile)) {
            logic = a;
            break;
        }
    }
    if (!logic)
        return;

    tt::IAccessibility& ax = tt::accessibility();
    const tt::AxElement application = ax.applicationElement(logic->pid);
    if (!application)
        return;
    // Bounds each accessibility request to Logic at 1.0 second.
    ax.setMessagingTimeout(application, 1.0);
    const tt::AxReply barre = ax.attribute(application, tt::ax::MenuBar);
    if (!barre.ok() || !barre.element())
        return;
    const tt::AxReply enfants = ax.attribute(barre.element(), tt::ax::Children);
    if (enfants.status != tt::AxStatus::Success || !std::holds_alternative<QList<tt::AxElement>>(enfants.value))
        return;
    const QList<tt::AxElement> menus = enfants.elements();
    // At least three menus are required, so that menus.at(2) below exists.
    if (menus.size() < 3)
        return;

    QStringList titres;
    for (const tt::AxElement& menu : menus) {
        const QString t = plier(titre(ax, menu));
        if (!t.isEmpty())
            titres << t;
    }
    // Returns without setting the flag, so the check runs again on a later call.
    if (titres.size() < 5)
        return;
    // Set before the language test, so the alert shows at most once per process.
    setDejaVerifiee(true);
    for (const QString& t : titres)
        if (t == u"fichier" || t == u"file" || t == u"archivo")
            return;

    // The third menu's raw title, not the folded one, so the e-mail shows the menu as Logic
    // displays it.
    const QString titreFichier = titre(ax, menus.at(2));
    const int choix = tt::dialogs().alert(alerte(VKApp::langueCodeEntier(), nomAppli));
    // 1 is the index of the second button, "Demander ma langue" or its translation.
    if (choix == 1)
        DemandeLangue::ouvrirEmail(nomAppli, titreFichier, versionLogic(*logic));
}

} // namespace LangueLogic

namespace DemandeLangue {

QString adresse()
{
    return tt::Adresses::support();
}

const QHash<QString, QString>& noms()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("datei"), QStringLiteral("Deutsch")},
        {QStringLiteral("archivio"), QStringLiteral("Italiano")},
        {QStringLiteral("arquivo"), QStringLiteral("Português")},
        {QStringLiteral("bestand"), QStringLiteral("Nederlands")},
        {QStringLiteral("ファイル"), QStringLiteral("日本語")},
        {QStringLiteral("文件"), QStringLiteral("中文 (简体)")},
        {QStringLiteral("檔案"), QStringLiteral("中文 (繁體)")},
        {QStringLiteral("파일"), QStringLiteral("한국어")},
        {QStringLiteral("файл"), QStringLiteral("Русский")},
        {QStringLiteral("arkiv"), QStringLiteral("Svenska / Norsk / Dansk")},
        {QStringLiteral("plik"), QStringLiteral("Polski")},
        {QStringLiteral("dosya"), QStringLiteral("Türkçe")},
        {QStringLiteral("tiedosto"), QStringLiteral("Suomi")},
        {QStringLiteral("soubor"), QStringLiteral("Čeština")},
    };
    return table;
}

QString nomLangue(const QString& titreFichier)
{
    // The key is lower-cased and then NFC-normalised. Example: "Datei" becomes "datei", which
    // gives "Deutsch". A title not in the table comes back between « and ».
    const auto it = noms().constFind(tt::text::nfc(tt::text::lower(titreFichier)));
    if (it != noms().constEnd())
        return *it;
    return QStringLiteral("« ") + titreFichier + QStringLiteral(" »");
}

QUrl email(const QString& appli, const QString& titreFichier, const QString& versionLogic)
{
    const QString langue = nomLangue(titreFichier);
    QString version = QCoreApplication::applicationVersion();
    // "?" stands for the app's version when none is set.
    if (version.isEmpty())
        version = QStringLiteral("?");
    // Example: for Logic in German, the subject ends with "Deutsch (" followed by the app's name
    // and ")".
    const QString sujet = QStringLiteral("Language request · Demande de langue : ") + langue + QStringLiteral(" (") + appli + QStringLiteral(")");
    const QString corps = QStringLiteral("Hello,\n\nI would like ") + appli + QStringLiteral(" to support Logic Pro in: ") + langue
        + QStringLiteral("\n\n— ") + appli + u' ' + version + QStringLiteral(" · Logic Pro ") + versionLogic
        + QStringLiteral(" · macOS ") + QSysInfo::prettyProductName() + QStringLiteral(" · menu « ") + titreFichier
        + QStringLiteral(" »\n");

    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The support address becomes the mailto URL's path, and the subject and body go in its query.
    url.setPath(adresse());
    // Each value is percent-encoded whole, so that "&", "=", "+", "#" and "%" in a
    // title or a version stay text.
    const auto encode = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(tt::text::nfc(v))); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), encode(sujet));
    query.addQueryItem(QStringLiteral("body"), encode(corps));
    url.setQuery(query);
    return url;
}

void ouvrirEmail(const QString& appli, const QString& titreFichier, const QString& versionLogic)
{
    const QUrl url = email(appli, titreFichier, versionLogic);
    // A link that is invalid or empty is not opened.
    if (url.isValid() && !url.isEmpty())
        tt::workspace().openUrl(url);
}

} // namespace DemandeLangue
