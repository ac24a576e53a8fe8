/*
 * Builds the set-up rows that toutes() returns. Each private builder asks the platform layer about
 * one point (where the bundle runs from, the Accessibility trust, the Screen Recording preflight,
 * the installed Logic copies, the plugin components, folders on disk). It then fills a Verif with
 * a state, a title and detail picked by L, and, where the user can act, a button label and an
 * action closure that runs later, when the button is pressed. kontakt appends zero, one or two
 * rows to the list instead of returning one. version, majeure, luaVu and contient are the shared
 * helpers; bloquants and conseils count the rows in one state.
 */
#include "support/verifications.h"

#include "automation/logicactif.h"
#include "kontakt/logiccapturer.h"
#include "library/bibliotheque.h"
#include "platform/adresses.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace Verifications {

namespace {

// True for a file and a folder alike, so it serves both for component bundles and for the reply
// file that luaVu looks for.
bool existe(const QString& chemin)
{
    return QFileInfo::exists(chemin);
}

// Opens a text as a URL; nothing when it does not form one.
void ouvrir(const QString& lien)
{
    // An address that does not form a valid URL is dropped without a message: the row's button
    // then simply does nothing.
    const QUrl url = tt::Adresses::url(lien);
    if (url.isValid())
        tt::workspace().openUrl(url);
}

Verif apps(const QString& nom)
{
    // The trailing '/' added to each prefix keeps a sibling folder from passing. For example,
    // "/Applications Old/X.app" does not start with "/Applications/", so that copy counts as not
    // installed.
    const QString chemin = VKApp::bundlePath();
    const bool installee = chemin.startsWith(tt::applicationsPath() + u'/')
        || chemin.startsWith(tt::homePath(QStringLiteral("Applications")) + u'/')
        || chemin.contains(QStringLiteral("/DEV APP HB/"));
    Verif v;
    v.id = QStringLiteral("apps");
    v.titre = L(QStringLiteral("In the Applications folder"), QStringLiteral("Dans le dossier Applications"),
                QStringLiteral("En la carpeta Aplicaciones"));
    // The bundle path is captured by value because the closure runs later, from the window. The
    // action is set in both states, but only the blocking state gets a label, so aUnBouton() is
    // false when the row is ok.
    v.action = [chemin] {
        tt::workspace().reveal(chemin);
        tt::workspace().openUrl(QUrl::fromLocalFile(tt::applicationsPath()));
    };
    if (installee) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("The app runs from Applications: macOS keeps its permissions."),
                     QStringLiteral("L’appli tourne depuis Applications : macOS garde ses autorisations."),
                     QStringLiteral("La app se ejecuta desde Aplicaciones: macOS conserva sus permisos."));
    } else {
        v.etat = EtatVerif::bloque;
        v.detail = L(QStringLiteral("Drag ") + nom
                         + QStringLiteral(" into Applications, then open it from there. Otherwise macOS can forget its "
                                          "permissions at each launch."),
                     QStringLiteral("Glissez ") + nom
                         + QStringLiteral(" dans Applications, puis ouvrez-la depuis là. Sinon macOS peut oublier ses "
                                          "autorisations à chaque lancement."),
                     QStringLiteral("Arrastre ") + nom
                         + QStringLiteral(" a Aplicaciones y ábrala desde allí. Si no, macOS puede olvidar sus permisos "
                                          "en cada inicio."));
        v.bouton = L(QStringLiteral("Show in Finder"), QStringLiteral("Montrer dans le Finder"),
                     QStringLiteral("Mostrar en Finder"));
    }
    return v;
}

Verif ax(const QString& nom)
{
    Verif v;
    v.id = QStringLiteral("ax");
    v.titre = L(QStringLiteral("Accessibility permission"), QStringLiteral("Autorisation Accessibilité"),
                QStringLiteral("Permiso de Accesibilidad"));
    // The button passes true; the state test below passes false. The repeated refreshes therefore
    // never make the call that the button makes.
    v.action = [] {
        tt::accessibility().isProcessTrusted(true);
        reglages(QStringLiteral("Privacy_Accessibility"));
    };
    if (tt::accessibility().isProcessTrusted(false)) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Granted: ") + nom + QStringLiteral(" can read and drive Logic Pro."),
                     QStringLiteral("Accordée : ") + nom + QStringLiteral(" peut lire et piloter Logic Pro."),
                     QStringLiteral("Concedido: ") + nom + QStringLiteral(" puede leer y controlar Logic Pro."));
    } else {
        v.etat = EtatVerif::bloque;
        v.detail = L(QStringLiteral("Required to read and drive Logic Pro. In System Settings › Privacy & Security › "
                                    "Accessibility, switch on ")
                         + nom + u'.',
                     QStringLiteral("Obligatoire pour lire et piloter Logic Pro. Dans Réglages Système › "
                                    "Confidentialité et sécurité › Accessibilité, activez ")
                         + nom + u'.',
                     QStringLiteral("Obligatorio para leer y controlar Logic Pro. En Ajustes del Sistema › Privacidad "
                                    "y seguridad › Accesibilidad, active ")
                         + nom + u'.');
        v.bouton = L(QStringLiteral("Open Accessibility settings"), QStringLiteral("Ouvrir les réglages Accessibilité"),
                     QStringLiteral("Abrir ajustes de Accesibilidad"));
    }
    return v;
}

Verif ecran()
{
    Verif v;
    v.id = QStringLiteral("ecran");
    v.titre = L(QStringLiteral("Screen Recording permission"), QStringLiteral("Autorisation Enregistrement de l’écran"),
                QStringLiteral("Permiso de Grabación de pantalla"));
    v.action = [] {
        // The state below uses the preflight query only, so refreshing the row never calls
        // requestScreenCapture.
        tt::screen().requestScreenCapture();
        reglages(QStringLiteral("Privacy_ScreenCapture"));
    };
    if (tt::screen().preflightScreenCapture()) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Granted."), QStringLiteral("Accordée."), QStringLiteral("Concedido."));
    } else {
        // Advice, not blocking: the program still works without this permission. Only the
        // explanation changes between the two applications.
        v.etat = EtatVerif::conseil;
        if (VKApp::estDeck()) {
            v.detail = L(QStringLiteral("Recommended: lets Deck capture plugin thumbnails and read some instrument "
                                        "windows."),
                         QStringLiteral("Conseillée : permet à Deck de capturer les vignettes des plugins et de lire "
                                        "certaines fenêtres d’instruments."),
                         QStringLiteral("Recomendado: permite a Deck capturar miniaturas de plugins y leer algunas "
                                        "ventanas de instrumentos."));
        } else {
            v.detail = L(QStringLiteral("Recommended: lets Template read some instrument windows when it builds patches "
                                        "in Logic."),
                         QStringLiteral("Conseillée : permet à Template de lire certaines fenêtres d’instruments quand "
                                        "il crée des patches dans Logic."),
                         QStringLiteral("Recomendado: permite a Template leer algunas ventanas de instrumentos al crear "
                                        "patches en Logic."));
        }
        v.bouton = L(QStringLiteral("Open Screen Recording settings"),
                     QStringLiteral("Ouvrir les réglages Enregistrement de l’écran"),
                     QStringLiteral("Abrir ajustes de Grabación de pantalla"));
    }
    return v;
}

Verif logic()
{
    // Every copy in the order the system knows them, not sorted by version.
    QStringList versions;
    // A copy counts as good when its major number is above 11. Example: copies reading "11.2" and
    // "12.0.1" give versions "11.2, 12.0.1" and bonnes "12.0.1", so the row is ok with "Found:
    // Logic Pro 12.0.1.". A copy whose version reads "?" has major 0, so it is listed but never
    // good.
    QStringList bonnes;
    for (const QString& app : LogicActif::installees()) {
        const QString v = version(app);
        versions << v;
        if (majeure(v) > 11)
            bonnes << v;
    }
    const QString liste = versions.join(QStringLiteral(", "));
    const QString listeBonnes = bonnes.join(QStringLiteral(", "));

    Verif v;
    v.id = QStringLiteral("logic");
    v.titre = L(QStringLiteral("Logic Pro 12 or later"), QStringLiteral("Logic Pro 12 ou plus récent"),
                QStringLiteral("Logic Pro 12 o posterior"));
    // The action is set on every path, but the label only on the blocking path below. The early
    // return for an ok row therefore leaves it without a button.
    v.action = [] { ouvrir(tt::Adresses::appStoreLogic()); };
    if (!bonnes.isEmpty()) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Found: Logic Pro ") + listeBonnes + u'.',
                     QStringLiteral("Trouvé : Logic Pro ") + listeBonnes + u'.',
                     QStringLiteral("Encontrado: Logic Pro ") + listeBonnes + u'.');
        return v;
    }
    v.etat = EtatVerif::bloque;
    // Copies were found but none reached 12: their versions are listed, joined in the order the
    // system gave them. With no copy at all, the row says Logic is missing.
    if (!versions.isEmpty()) {
        v.detail = L(QStringLiteral("Only Logic Pro ") + liste
                         + QStringLiteral(" found: please update Logic Pro from the App Store."),
                     QStringLiteral("Seulement Logic Pro ") + liste
                         + QStringLiteral(" : mettez Logic Pro à jour depuis l’App Store."),
                     QStringLiteral("Solo Logic Pro ") + liste + QStringLiteral(": actualice Logic Pro desde la App Store."));
    } else {
        v.detail = L(QStringLiteral("Logic Pro was not found on this Mac."), QStringLiteral("Logic Pro est introuvable sur ce Mac."),
                     QStringLiteral("No se encontró Logic Pro en este Mac."));
    }
    v.bouton = L(QStringLiteral("Open the App Store"), QStringLiteral("Ouvrir l’App Store"),
                 QStringLiteral("Abrir la App Store"));
    return v;
}

// "k8", then "kdev" when Kontakt 8 is there; nothing without any Kontakt.
void kontakt(QList<Verif>& verifs, const QString& nom)
{
    // Only the Components folder under the library path in force is probed, by bundle name. A
    // Kontakt installed under another name is not seen.
    const QString composants = tt::libraryPath(QStringLiteral("Audio/Plug-Ins/Components"));
    const QString k8 = tt::joinPath(composants, QStringLiteral("Kontakt 8.component"));
    Verif v;
    v.id = QStringLiteral("k8");
    v.titre = QStringLiteral("Kontakt 8");
    // Kontakt 8 wins outright: it produces two rows, "k8" and then "kdev", and the older names are
    // not looked at. Neither "k8" row ever gets an action or a label.
    if (existe(k8)) {
        const QString ver = version(k8);
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Found: Kontakt ") + ver + u'.', QStringLiteral("Trouvé : Kontakt ") + ver + u'.',
                     QStringLiteral("Encontrado: Kontakt ") + ver + u'.');
        verifs << v;

        Verif d;
        d.id = QStringLiteral("kdev");
        d.titre = L(QStringLiteral("Kontakt Developer Options"), QStringLiteral("Developer Options de Kontakt"),
                    QStringLiteral("Developer Options de Kontakt"));
        d.action = [] { ouvrir(tt::Adresses::manuelKontakt()); };
        // luaVu may write the user default as a side effect. Once it is true, this row stays ok on
        // every later refresh.
        if (luaVu()) {
            d.etat = EtatVerif::ok;
            d.detail = L(QStringLiteral("Kontakt already answered ") + nom + QStringLiteral(": everything is ready."),
                         QStringLiteral("Kontakt a déjà répondu à ") + nom + QStringLiteral(" : tout est prêt."),
                         QStringLiteral("Kontakt ya respondió a ") + nom + QStringLiteral(": todo está listo."));
        } else {
            d.etat = EtatVerif::conseil;
            d.detail = L(QStringLiteral("Recommended for protected Kontakt libraries: in Kontakt 8 (full version, not "
                                        "Kontakt Player), open File › Options… (F12) › Developer, and tick Developer "
                                        "Options. This point turns green the first time Kontakt answers."),
                         QStringLiteral("Conseillé pour les banques Kontakt protégées : dans Kontakt 8 (version "
                                        "complète, pas Kontakt Player), ouvrez File › Options… (F12) › Developer et "
                                        "cochez Developer Options. Ce point passe au vert la première fois que Kontakt "
                                        "répond."),
                         QStringLiteral("Recomendado para librerías Kontakt protegidas: en Kontakt 8 (versión completa, "
                                        "no Kontakt Player), abra File › Options… (F12) › Developer y marque Developer "
                                        "Options. Este punto se pone en verde la primera vez que Kontakt responde."));
            d.bouton = L(QStringLiteral("Kontakt manual (Developer Options)"),
                         QStringLiteral("Manuel de Kontakt (Developer Options)"),
                         QStringLiteral("Manual de Kontakt (Developer Options)"));
        }
        verifs << d;
        return;
    }
    QStringList anciens;
    // The list keeps this probe order, not version order. With both "Kontakt 7" and "Kontakt 6"
    // installed, the detail reads "(Kontakt 7, Kontakt 6)".
    for (const QString& ancien : {QStringLiteral("Kontakt 7"), QStringLiteral("Kontakt"), QStringLiteral("Kontakt 6"),
                                  QStringLiteral("Kontakt 5")}) {
        if (existe(tt::joinPath(composants, ancien + QStringLiteral(".component"))))
            anciens << ancien;
    }
    // No Kontakt component of any listed name means no row at all. toutes() then goes straight
    // from "logic" to the last row.
    if (anciens.isEmpty())
        return;
    const QString liste = anciens.join(QStringLiteral(", "));
    v.etat = EtatVerif::conseil;
    v.detail = L(QStringLiteral("Only an older Kontakt is installed (") + liste
                     + QStringLiteral("). Kontakt 8 or later is recommended for Kontakt libraries."),
                 QStringLiteral("Seul un ancien Kontakt est installé (") + liste
                     + QStringLiteral("). Kontakt 8 ou plus récent est conseillé pour les banques Kontakt."),
                 QStringLiteral("Solo hay un Kontakt antiguo (") + liste
                     + QStringLiteral("). Se recomienda Kontakt 8 o posterior para las librerías Kontakt."));
    verifs << v;
}

Verif patches()
{
    Verif v;
    v.id = QStringLiteral("patches");
    v.titre = L(QStringLiteral("Your patches"), QStringLiteral("Vos patches"), QStringLiteral("Sus patches"));
    // Any entry, file or folder, whose path ends in ".patch" is enough; the search stops at the
    // first one. A missing Logic root gives the advice state.
    if (contient(Bibliotheque::racineLogic(), QStringLiteral(".patch"))) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Logic patches found."), QStringLiteral("Patches Logic trouvés."),
                     QStringLiteral("Patches de Logic encontrados."));
    } else {
        v.etat = EtatVerif::conseil;
        v.detail = L(QStringLiteral("No Logic patch yet: use Scan my drives, then Quick Patches, to create them in a few "
                                    "seconds."),
                     QStringLiteral("Pas encore de patch Logic : utilisez Scan my drives, puis Quick Patches, pour les "
                                    "créer en quelques secondes."),
                     QStringLiteral("Aún no hay patches de Logic: use Scan my drives y luego Quick Patches para crearlos "
                                    "en segundos."));
    }
    return v;
}

Verif art()
{
    Verif v;
    v.id = QStringLiteral("art");
    v.titre = L(QStringLiteral("Articulation sets"), QStringLiteral("Jeux d’articulations"),
                QStringLiteral("Juegos de articulaciones"));
    // The folder is the fixed articulation path under the home folder; any ".plist" at any depth
    // counts.
    if (contient(tt::homePath(QStringLiteral("Music/Audio Music Apps/Articulation Settings")), QStringLiteral(".plist"))) {
        v.etat = EtatVerif::ok;
        v.detail = L(QStringLiteral("Articulation sets found."), QStringLiteral("Jeux d’articulations trouvés."),
                     QStringLiteral("Juegos de articulaciones encontrados."));
    } else {
        v.etat = EtatVerif::conseil;
        v.detail = L(QStringLiteral("Recommended for articulations and automatic delays: put a Logic articulation set "
                                    "on your tracks (for example Art Conductor by Babylonwaves)."),
                     QStringLiteral("Conseillé pour les articulations et les délais automatiques : mettez un jeu "
                                    "d’articulations Logic sur vos pistes (par exemple Art Conductor de Babylonwaves)."),
                     QStringLiteral("Recomendado para articulaciones y retardos automáticos: ponga un juego de "
                                    "articulaciones de Logic en sus pistas (por ejemplo Art Conductor de Babylonwaves)."));
    }
    return v;
}

int compter(const QList<Verif>& verifs, EtatVerif etat)
{
    // The count is cast to int because count_if returns the iterator's difference type.
    return static_cast<int>(std::count_if(verifs.begin(), verifs.end(), [etat](const Verif& v) { return v.etat == etat; }));
}

} // namespace

QString cleLuaOK()
{
    // Returns LogicCapturer's constant, so the key luaVu reads and writes is the one that class
    // names.
    return LogicCapturer::kCleLuaOK;
}

QList<Verif> toutes()
{
    // The name is read once and passed to each builder that puts it into its texts.
    const QString nom = VKApp::nom();
    QList<Verif> verifs;
    // The row order here is the order the view receives. kontakt appends in place because it can
    // add zero, one or two rows.
    verifs << apps(nom) << ax(nom) << ecran() << logic();
    kontakt(verifs, nom);
    // The last row depends on the application: the articulation sets for Deck, the Logic patches
    // otherwise.
    verifs << (VKApp::estDeck() ? art() : patches());
    return verifs;
}

void reglages(const QString& ancre)
{
    // The anchor is appended after the '?' of the security pane's address. For example,
    // "Privacy_Accessibility" opens that section of the pane.
    ouvrir(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + ancre);
}

QString version(const QString& bundle)
{
    const QVariant valeur = tt::bundleInformation(bundle).value(QStringLiteral("CFBundleShortVersionString"));
    // A missing key gives an invalid QVariant, and a number is not a string either; both yield
    // "?", which majeure later reads as 0.
    return valeur.typeId() == QMetaType::QString ? valeur.toString() : QStringLiteral("?");
}

int majeure(const QString& version)
{
    // SkipEmptyParts drops empty pieces, so ".12" gives ["12"], while "" and "..." give no piece
    // and return 0.
    const QStringList pieces = version.split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return 0;
    const QString& premiere = pieces.first();
    qsizetype i = 0;
    // At most one leading sign is allowed. A lone "-" or "+" leaves nothing after it and returns
    // 0.
    if (i < premiere.size() && (premiere.at(i) == u'+' || premiere.at(i) == u'-'))
        ++i;
    if (i == premiere.size())
        return 0;
    // Every remaining character must be an ASCII digit. "12a" fails here and returns 0 before
    // toInt is reached.
    for (qsizetype j = i; j < premiere.size(); ++j) {
        const char16_t c = premiere.at(j).unicode();
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool lu = false;
    // Digits alone can still fail to read when the value overflows an int, e.g. "99999999999"; lu
    // is then false and the result is 0. A negative piece such as "-3" returns -3.
    const int n = premiere.toInt(&lu, 10);
    return lu ? n : 0;
}

bool luaVu()
{
    // The stored default is checked first, so the file probes run only until the first success.
    if (tt::Defaults::boolValue(cleLuaOK(), false))
        return true;
    for (const QString& dossier : {QStringLiteral("Music/TesmoraDeck"), QStringLiteral("Music/TesmoraTemplate/capture")}) {
        // The first reply file found makes the default permanently true. Deleting the file later
        // does not turn the row back to advice.
        if (existe(tt::homePath(tt::joinPath(dossier, QStringLiteral("reponse.txt"))))) {
            tt::Defaults::setValue(cleLuaOK(), true);
            return true;
        }
    }
    return false;
}

bool contient(const QString& dossier, const QString& suffixe)
{
    // Depth first with a stack of folders still to read; a link is never entered
    // (a loop of links would never end).
    std::vector<QString> aLire{dossier};
    // Skipped by exact name whether file or folder. A folder of that name is never pushed, so
    // nothing below it is read.
    const QString aJeter = QStringLiteral("_to_delete");
    while (!aLire.empty()) {
        const QString courant = std::move(aLire.back());
        aLire.pop_back();
        // The filter has no QDir::Hidden, so hidden entries are never listed and hidden folders
        // are never entered. A folder that is missing or unreadable yields no entry, so the result
        // is false.
        QDirIterator it(courant, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        while (it.hasNext()) {
            it.next();
            if (it.fileName() == aJeter)
                continue;
            const QString chemin = it.filePath();
            // The suffix is tested before descending and compared case-sensitively, so a matching
            // folder name returns at once.
            if (chemin.endsWith(suffixe))
                return true;
            const QFileInfo info = it.fileInfo();
            // isDir() follows links, so the isSymLink() test is what keeps links to folders out of
            // the stack. The link's own name can still match the suffix above.
            if (info.isDir() && !info.isSymLink())
                aLire.push_back(chemin);
        }
    }
    return false;
}

int bloquants(const QList<Verif>& verifs)
{
    // Only rows in the blocking state; Assistant::montrerSiNecessaire uses this count to decide
    // whether to open the window.
    return compter(verifs, EtatVerif::bloque);
}

int conseils(const QList<Verif>& verifs)
{
    return compter(verifs, EtatVerif::conseil);
}

} // namespace Verifications
