/*
 * Supplies the footer's version line and the data of its language menu. It reads the stored
 * language from the user default "vkLang" and hands a choice to AppLanguage::set.
 */
#include "ui/pieddepage.h"

#include "state/version.h"
#include "platform/defaults.h"
#include "platform/localisation.h"

namespace PiedDePage {

QString ligneVersion()
{
    return QStringLiteral("TesmoraAudio · TesmoraTemplate v") + versionApp();
}

const QList<Langue>& langues()
{
    static const QList<Langue> liste{
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Français"), QStringLiteral("fr")},
        {QStringLiteral("Español"), QStringLiteral("es")},
    };
    return liste;
}

QString codeCourant()
{
    return tt::Defaults::stringValue(QStringLiteral("vkLang"), QStringLiteral("en"));
}

QString libelle()
{
    const QString code = codeCourant();
    // The comparisons are exact, so "FR" or "fr-CA" shows EN.
    if (code == u"fr")
        return QStringLiteral("FR");
    if (code == u"es")
        return QStringLiteral("ES");
    return QStringLiteral("EN");
}

void choisir(const QString& code)
{
    AppLanguage::set(code);
}

} // namespace PiedDePage
