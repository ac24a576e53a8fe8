#pragma once

// The developer dump of Logic Pro's menus: on a developer's machine only (the
// developer folder "<home>/DEV APP HB/TesmoraTemplate/_diagnostic" exists), the
// titles of Logic's whole menu bar are written once per Logic version and
// preferred language to "menus-logic-<version>-<language>.txt" there:
//
//   Logic 11.1 — Logic Pro.app — langue fr — 2026-01-01 12:00:00 +0000
//   Fichier
//   Fichier › Nouveau…
//   Fichier › Exporter › Piste en fichier audio…
//
// Menu bar items, their items and their submenus' items, nothing deeper; titled
// elements only (an untitled one is left out with everything below it).

#include "platform/accessibility.h"
#include "platform/workspace.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace MenusLogic {

// Writes the dump unless it exists for this version and language. Never fails and
// never changes Logic; reads nothing without the developer folder.
void releverSiNouveau(const tt::AxElement& app, const tt::RunningApplication& logic);

// The dump's lines below the header, for Logic's menu bar element.
QStringList lignes(const tt::AxElement& menuBar);

// The user's preferred languages, most preferred first: by default the
// application's "AppleLanguages" default, else the system's interface languages.
// Tests install their own list (nullptr restores the default).
QStringList languesPreferees();
void setLanguesPreferees(std::function<QStringList()> source);

} // namespace MenusLogic
