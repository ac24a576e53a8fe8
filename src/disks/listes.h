#pragma once

// The preset files the disk scan meets without reading them, handed to their
// readers as plain lists of paths, one small JSON file per player in the support
// folder: Decent Sampler presets ("decent.json"), Engine Player files
// ("engine.json") and NKS presets ("nks.json"). A list is only a set of candidates:
// a reader skips entries whose file is gone.
//
// Each complete scan replaces the three lists; a stopped scan stores none. Writing
// is atomic and silent on failure (the previous list stays); a missing or unusable
// list reads as empty.

#include <QString>
#include <QStringList>

namespace Synthes {

QString fichierDecent();
void enregistrerDecent(const QStringList& chemins);
QStringList chargerDecent();

QString fichierEngine();
void enregistrerEngine(const QStringList& chemins);
QStringList chargerEngine();

} // namespace Synthes

namespace NKS {

QString fichierListe();
void enregistrerListe(const QStringList& chemins);
QStringList chargerListe();

} // namespace NKS
