/*
 * Resolves each of the maker's addresses from the user defaults: a stored text, trimmed of blanks,
 * wins when it is non-empty, else the built-in value applies. The update feed's built-in value is
 * fixed at build time, and url() turns any such text into an absolute URL or an invalid one.
 */
#include "platform/adresses.h"

#include "platform/defaults.h"
#include "platform/text.h"

namespace tt::Adresses {

namespace {
QString lire(const QString& cle, const QString& parDefaut)
{
    const QString valeur = text::trim(Defaults::stringValue(cle));
    return valeur.isEmpty() ? parDefaut : valeur;
}
} // namespace

QString support() { return lire(kCleSupport, kSupportParDefaut); }

QString appStoreLogic() { return lire(kCleAppStoreLogic, kAppStoreLogicParDefaut); }

QString manuelKontakt() { return lire(kCleManuelKontakt, kManuelKontaktParDefaut); }

QString faq() { return lire(kCleFAQ, kFAQParDefaut); }

QString domaine() { return lire(kCleDomaine, kDomaineParDefaut); }

QString misesAJourParDefaut()
{
#ifdef TT_UPDATE_FEED_URL
    return QStringLiteral(TT_UPDATE_FEED_URL);
#else
    return {};
#endif
}

QString misesAJour() { return lire(kCleMisesAJour, misesAJourParDefaut()); }

QString telechargement() { return lire(kCleTelechargement, kTelechargementParDefaut); }

QUrl url(const QString& texte)
{
    const QUrl u(texte, QUrl::StrictMode);
    // A text without a scheme parses as relative and is refused like an invalid one.
    if (!u.isValid() || u.isRelative())
        return QUrl();
    return u;
}

} // namespace tt::Adresses
