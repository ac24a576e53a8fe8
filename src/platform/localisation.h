#pragma once

// The interface language.
//
// French is the source language: every user-facing text is written in French where
// it is used, and that text is the key of its English and Spanish translations
// (Qt Linguist files of each library, compiled into the resources under :/i18n).
//
//   tr("%lld patchs chargés", n)      the text in the interface language, formatted
//   L("Open", "Ouvrir", "Abrir")       one of three texts written at the call site
//
// tr() formats with printf-style directives (%@ text, %ld/%lld integer, %02lld
// zero-filled, %f real, %% percent, %1$@ by position) without C varargs: each
// argument carries its type. Called without arguments, tr() formats nothing, so a
// "%" in the text stays as it is.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <type_traits>

namespace tt {

// One format argument: a text, an integer or a real.
class FormatArg {
public:
    FormatArg(const QString& s) : m_value(s) {}
    FormatArg(const char* s) : m_value(QString::fromUtf8(s)) {}
    FormatArg(QStringView s) : m_value(s.toString()) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : m_value(static_cast<qlonglong>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(float v) : m_value(static_cast<double>(v)) {}

    const QVariant& value() const { return m_value; }

private:
    QVariant m_value;
};

// printf-style formatting of a text with typed arguments, independent of the locale.
QString formatPrintf(const QString& format, const QList<FormatArg>& args);

// The translation of a French key (the key itself when there is none).
QString translate(const QString& frenchKey);

// Loads the translations of a language code ("en", "es"; "fr" loads none) from
// :/i18n into the application. Returns the number of files loaded. Qt's own texts
// (its file panels, its standard buttons) follow the same language: Qt's
// translation of it ("qtbase_fr.qm" ...) from QtTranslations is installed beside,
// when there is one; without it they stay in English.
int installTranslations(const QString& code);
// The language the translations were installed for ("fr" until installTranslations).
QString installedLanguage();

} // namespace tt

QString tr(const char* frenchKey);
QString tr(const QString& frenchKey);

template <typename... Args>
    requires(sizeof...(Args) > 0)
QString tr(const char* frenchKey, Args&&... args)
{
    return tt::formatPrintf(tt::translate(QString::fromUtf8(frenchKey)), {tt::FormatArg(std::forward<Args>(args))...});
}

template <typename... Args>
    requires(sizeof...(Args) > 0)
QString tr(const QString& frenchKey, Args&&... args)
{
    return tt::formatPrintf(tt::translate(frenchKey), {tt::FormatArg(std::forward<Args>(args))...});
}

// The text of the interface language among English, French and Spanish.
QString L(const QString& en, const QString& fr, const QString& es);

namespace tt {
// Where Qt's own translations are read from. A value of the registry: tests
// install another folder (scope.set(QtTranslations{dir}); an empty text: none);
// without one, the folder of this Qt's installation (QLibraryInfo::TranslationsPath).
struct QtTranslations {
    QString folder;
};

// Who this program is. A value of the registry: tests that play the sibling
// application, or an application installed elsewhere, install another one
// (scope.set(ApplicationIdentity{...})).
struct ApplicationIdentity {
    QString bundleIdentifier = QStringLiteral("com.brenvale.tesmoratemplate");
    // Where the running application's bundle lies; empty: the folder the
    // executable runs from.
    QString bundlePath = {};
    // The bundle's information ("CFBundleName", "CFBundleShortVersionString",
    // "CFBundleVersion", "CFBundleIdentifier" ...); empty: this build's own values.
    QVariantMap information = {};
};
} // namespace tt

namespace VKApp {
// 0 English, 1 French, 2 Spanish, from the user default "vkLang" ("en" when
// unset) by its first two characters: "fr_CA" is French.
int langue();
// The same index with the code compared whole: 1 for exactly "fr", 2 for exactly
// "es", 0 (English) for anything else, "fr_CA" and no value included. The rule of
// the launch offers and of the alert on Logic's language.
int langueCodeEntier();
// Whether this program runs as the sibling application TesmoraDeck.
bool estDeck();
// "TesmoraDeck" or "TesmoraTemplate".
QString nom();
// The bundle identifier of the running application (tt::ApplicationIdentity).
QString bundleIdentifier();
// The running application's bundle, its symbolic links resolved (the path as
// given when it does not exist).
QString bundlePath();
// The running application's information: the identity's, else the build's own
// name (QCoreApplication::applicationName()), version (applicationVersion(), for
// both version keys) and bundleIdentifier().
QVariantMap information();
// One entry of information() as a text; "?" when it is missing or not a text.
QString informationTexte(const QString& cle);
} // namespace VKApp

namespace AppLanguage {
// Writes ["en"] as the preferred languages when the user never chose one.
void applyAtLaunch();
// The code whose translations apply at this start ("en" when nothing is stored).
QString codeAtLaunch();
// Stores a newly chosen language and relaunches the application.
void set(const QString& code);
} // namespace AppLanguage
