#pragma once

// The summary line every quick-patches run leaves on its row: what it made, then
// its optional segments, joined by " · ":
//
//   "%ld patch(es) créé(s)"   always
//   "%ld avec empreinte"      patches written with the instrument's fingerprint
//   "%ld déjà présent(s)"     items skipped because their patch already existed
//   "%ld existaient déjà"     the same, as the hosted Kontakt counts them
//   "%ld erreur(s) : %@"      every error counted, the first three shown, joined by " ; "
//
// A segment whose count is 0 is left out. Pure: texts through tr(), nothing else.

#include <QString>
#include <QStringList>

struct ResumeRun {
    qint64 faits = 0;
    qint64 avecEmpreinte = 0;
    qint64 deja = 0;
    qint64 existaient = 0;
    QStringList erreurs = {};

    // The line, in the interface language.
    QString texte() const;

    // How many error texts the line shows at most.
    static constexpr qsizetype kErreursMontrees = 3;

    friend bool operator==(const ResumeRun&, const ResumeRun&) = default;
};
