#pragma once

// The update check: at launch, at most once a day, the maker's small JSON feed is
// read in the background; when it names a newer version of this application that
// the user did not choose to skip, an alert offers the download. Every failure
// (no network, time-out, a page that is not the feed) passes in silence.
//
// The feed is outside input read over the network: only an https address is
// fetched, its body is capped, it is only parsed (nothing in it is run), its notes
// are shown as plain text, and its link is opened only when it is an https
// address with a host (else the maker's download page).
//
// What it remembers lives in two user defaults: the moment the last check started
// (a date) and the version the user skipped.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace MisesAJour {

inline const QString kMaj = QStringLiteral("vkMajDernier");
inline const QString kIgnoree = QStringLiteral("vkMajIgnoree");
// The most the check reads of an answer: far above a feed's size.
inline constexpr qint64 kCorpsMax = 64 * 1024;

// The feed's address (a setting, tt::Adresses::misesAJour); empty when none.
QUrl urlMisesAJour();

// The running version ("CFBundleShortVersionString"); "0" when it is missing or
// not a text.
QString versionActuelle();

// Starts the check and returns at once (main thread). Unless forcer, nothing
// happens within a day of the last check's start (a start date in the future
// included). The date is stored before the request, so a failed check counts as
// the day's.
void verifierMisesAJour(bool forcer);

// Whether version a is strictly newer than b: dotted decimal, empty pieces
// dropped, a piece that is not a number counting as 0, missing pieces as 0.
bool plusRecente(const QString& a, const QString& b);

// What the feed offers.
struct Offre {
    QString version;
    QString notes;
    QUrl lien;
    friend bool operator==(const Offre&, const Offre&) = default;
};

// The offer of a feed's body for the running version: none when the body is not
// the feed, names no newer version, or names the version the user skipped. Reads
// the user defaults (any thread).
std::optional<Offre> lireFlux(const QByteArray& corps, const QString& versionCourante);

// Shows the offer (main thread): Download opens the link, Skip this version
// remembers the version, Later does nothing.
void proposer(const QString& version, const QString& notes, const QUrl& lien);

// The text of a key in the language of "vkLang" ("fr" and "es" compared whole,
// anything else English); the key itself when it has no row.
QString t(const QString& cle);

// Whether a check is still under way: its request, or its answer waiting for the
// main thread.
bool enCours();
// Ends the running check at once (its request cancelled) and waits for its
// worker; done when the application quits.
void arreter();

} // namespace MisesAJour
