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

QUrl url(const QString& texte)
{
    const QUrl u(texte, QUrl::StrictMode);
    if (!u.isValid() || u.isRelative())
        return QUrl();
    return u;
}

} // namespace tt::Adresses
