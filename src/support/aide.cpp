/*
 * Gathers the help page lookup, the help bar's texts and the support e-mail. Each text hands its
 * English, French and Spanish forms to L, which picks the interface one. ecrireSupport starts the
 * diagnostic report. Its completion callback builds the mailto URL from the bundle's short version
 * string and opens it, then reveals the report when one was written.
 */
#include "support/aide.h"

#include "support/diagnostic.h"

#include "platform/adresses.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"
#include "platform/workspace.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace AideVK {

QString dossier()
{
    return tt::resourcesPath(QStringLiteral("Aide"));
}

std::optional<QString> page()
{
    static const char* const kCodes[] = {"en", "fr", "es"};
    const QString edition = VKApp::estDeck() ? QStringLiteral("deck") : QStringLiteral("template");
    const int langue = VKApp::langue();
    // Tries the interface language, then English. An index outside 0–2 falls back to the first
    // code, and an English interface checks the same path twice. For the deck edition in Spanish,
    // it tries "deck-es.html", then "deck-en.html".
    for (const QString& code : {QString::fromLatin1(kCodes[langue >= 0 && langue < 3 ? langue : 0]), QStringLiteral("en")}) {
        const QString chemin = tt::joinPath(dossier(), edition + u'-' + code + QStringLiteral(".html"));
        if (QFileInfo(chemin).isFile())
            return chemin;
    }
    return std::nullopt;
}

QString titre()
{
    const QString nom = VKApp::nom();
    return L(nom + QStringLiteral(" Help"), QStringLiteral("Aide de ") + nom, QStringLiteral("Ayuda de ") + nom);
}

QString corps()
{
    const auto message = [](const QString& bonjour, const QString& decrire, const QString& joindre) {
        return bonjour + QStringLiteral("\n\n") + decrire + QStringLiteral("\n\n") + joindre + u'\n';
    };
    return L(message(QStringLiteral("Hello,"), QStringLiteral("(Describe your problem here.)"),
                     QStringLiteral("Please attach the diagnostic file that was just created on your Desktop.")),
             message(QStringLiteral("Bonjour,"), QStringLiteral("(Décrivez votre problème ici.)"),
                     QStringLiteral("Joignez le fichier de diagnostic qui vient d’être créé sur votre Bureau.")),
             message(QStringLiteral("Hola:"), QStringLiteral("(Describa su problema aquí.)"),
                     QStringLiteral("Adjunte el archivo de diagnóstico que se acaba de crear en su Escritorio.")));
}

QUrl courriel(const QString& version)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(tt::Adresses::support());
    // Each value is percent-encoded whole, so that a "&", "=", "+" or "#" in a
    // version stays text.
    const auto encode = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(tt::text::nfc(v))); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), encode(VKApp::nom() + u' ' + version + QStringLiteral(" — support")));
    query.addQueryItem(QStringLiteral("body"), encode(corps()));
    url.setQuery(query);
    return url;
}

QString titreVerifier()
{
    return L(QStringLiteral("Check my setup"), QStringLiteral("Vérifier ma configuration"),
             QStringLiteral("Comprobar mi configuración"));
}

QString titreSupport()
{
    return L(QStringLiteral("Write to support"), QStringLiteral("Écrire au support"), QStringLiteral("Escribir al soporte"));
}

QString titreFAQ()
{
    const QString domaine = tt::Adresses::domaine();
    return L(QStringLiteral("FAQ on ") + domaine, QStringLiteral("FAQ sur ") + domaine, QStringLiteral("FAQ en ") + domaine);
}

void ouvrirFAQ()
{
    const QUrl url = tt::Adresses::url(tt::Adresses::faq());
    // An invalid URL is dropped silently instead of being handed to the workspace.
    if (url.isValid())
        tt::workspace().openUrl(url);
}

void ecrireSupport()
{
    Diagnostic::creer({}, std::nullopt, [](const std::optional<QString>& rapport) {
        const QUrl url = courriel(VKApp::informationTexte(QStringLiteral("CFBundleShortVersionString")));
        // The message opens whether or not the report was written; only the reveal depends on
        // rapport.
        if (url.isValid() && !url.isEmpty())
            tt::workspace().openUrl(url);
        if (rapport)
            tt::workspace().reveal(*rapport);
    });
}

} // namespace AideVK
