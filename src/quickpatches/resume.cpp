/*
 * Writes a run's summary line: the count made, then each non-zero optional segment, joined by " ·
 * ".
 */
#include "quickpatches/resume.h"

#include "platform/localisation.h"

QString ResumeRun::texte() const
{
    QStringList segments{::tr("%ld patch(es) créé(s)", faits)};
    if (avecEmpreinte > 0)
        segments << ::tr("%ld avec empreinte", avecEmpreinte);
    if (deja > 0)
        segments << ::tr("%ld déjà présent(s)", deja);
    if (existaient > 0)
        segments << ::tr("%ld existaient déjà", existaient);
    // Every error is counted, but only the first kErreursMontrees are shown. For example, 5 errors
    // give "5 erreur(s) : a ; b ; c"; mid simply returns fewer when there are fewer.
    if (!erreurs.isEmpty())
        segments << ::tr("%ld erreur(s) : %@", qint64(erreurs.size()),
                         erreurs.mid(0, kErreursMontrees).join(QStringLiteral(" ; ")));
    return segments.join(QStringLiteral(" · "));
}
