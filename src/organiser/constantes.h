#pragma once

// What every pass of the tidy shares about the instruments it reads: the players
// whose plug-in windows it can read, and the mark of an empty Kontakt rack.

#include <QString>
#include <QStringList>

// The keyword of the composer-named orchestral library among the players; the
// Spitfire-family reading knows its windows by the same word.
inline const QString composerLibraryKeyword = QStringLiteral("varnholt");

// The players the tidy reads, as lower-case keywords looked for in a plug-in's
// name, in this order: the inspector picks the instrument slot by them and the
// track pass reads only the tracks whose plug-in names one of them.
inline const QStringList supportedPlayers{
    QStringLiteral("kontakt"),     QStringLiteral("sine"),          QStringLiteral("spitfire"),
    QStringLiteral("abbey road"),  QStringLiteral("bbc symphony"),  QStringLiteral("originals"),
    QStringLiteral("albion"),      QStringLiteral("appassionata"),  composerLibraryKeyword,
    QStringLiteral("british drama"), QStringLiteral("pigments"),    QStringLiteral("arcade"),
    QStringLiteral("keyscape"),
};

// The instrument read in a Kontakt rack that holds none: U+0001 then "VIDE", a
// text no window shows, so that the track pass tells an empty track by it.
inline const QString videMarker = QStringLiteral("\u0001VIDE");
