#pragma once

// The maker's addresses the program opens or writes to, each a user default with
// a built-in value: a stored text (blanks around it ignored) takes the place of
// the built-in one, an empty or missing one leaves it in force. One definition
// for every caller.

#include <QString>
#include <QUrl>

namespace tt::Adresses {

// The support e-mail address.
inline const QString kCleSupport = QStringLiteral("adresseSupport");
inline const QString kSupportParDefaut = QStringLiteral("support@brenvale.com");
QString support();

// The page of Logic Pro in the App Store.
inline const QString kCleAppStoreLogic = QStringLiteral("lienAppStoreLogic");
inline const QString kAppStoreLogicParDefaut = QStringLiteral("https://brenvale.com/liens/logic-pro-app-store");
QString appStoreLogic();

// The page of Kontakt's scripting manual that explains its Developer Options.
inline const QString kCleManuelKontakt = QStringLiteral("lienManuelKontakt");
inline const QString kManuelKontaktParDefaut = QStringLiteral("https://brenvale.com/liens/kontakt-developer-options");
QString manuelKontakt();

// The maker's frequently asked questions, and the web domain the help bar names
// beside them.
inline const QString kCleFAQ = QStringLiteral("lienFAQ");
inline const QString kFAQParDefaut = QStringLiteral("https://brenvale.com/faq");
QString faq();
inline const QString kCleDomaine = QStringLiteral("domaineWeb");
inline const QString kDomaineParDefaut = QStringLiteral("brenvale.com");
QString domaine();

// The update feed ("updates.json" at the root of the maker's site). Built in only
// when the build sets one (the CMake cache value TT_UPDATE_FEED_URL): empty
// otherwise, and an empty address is never fetched.
inline const QString kCleMisesAJour = QStringLiteral("adresseMisesAJour");
QString misesAJourParDefaut();
QString misesAJour();

// The maker's download page of this application, for an update whose feed gives
// no usable link.
inline const QString kCleTelechargement = QStringLiteral("lienTelechargement");
inline const QString kTelechargementParDefaut = QStringLiteral("https://brenvale.com/download/template");
QString telechargement();

// A text as a URL to open: none (an invalid URL) when it does not form an
// absolute URL.
QUrl url(const QString& texte);

} // namespace tt::Adresses
