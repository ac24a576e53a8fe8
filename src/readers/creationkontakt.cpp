#include "readers/creationkontakt.h"

#include "readers/conteneurkontakt.h"
#include "readers/kontakterreur.h"

#include "patches/empreinte.h"
#include "patches/modeleskontakt.h"
#include "patches/reglage.h"
#include "patches/synthes.h"

#include "library/bibliotheque.h"
#include "library/patchesapple.h"

#include "platform/roots.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace KontaktRapide {

namespace {

const QString kVstdata = QStringLiteral("vstdata");
const QString kCategorie = QStringLiteral("Channel_chaStrCategory");

QString chemin(const QString& editeur, const QString& banque, const QString& nom)
{
    return tt::joinPath(tt::joinPath(tt::joinPath(Bibliotheque::racineLogic(), Synthes::propre(editeur)),
                                     Synthes::propre(banque)),
                        Synthes::propre(nom) + QStringLiteral(".patch"));
}

// Anything at all at the path, a dangling link included.
bool occupe(const QString& p)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(QFile::encodeName(p).toStdString(), ec));
}

// Why the state could not be put into the strip.
struct SansEtat {};

// The hook shared by both forms: the Kontakt state replaced, the fingerprint (or
// none) applied, the channel's category emptied. Answers whether the fingerprint
// set a gain or attached an articulation set.
bool appliquer(QByteArray& cst, QVariantMap& canal, const QByteArray& etat, const std::optional<Empreinte::Fiche>& fiche)
{
    std::optional<QByteArray> nouveau = Synthes::remplacerEtat(cst, [&](QVariantMap& e) { e.insert(kVstdata, etat); });
    if (!nouveau)
        throw SansEtat{};
    cst = std::move(*nouveau);
    const Empreinte::Reglage r = Empreinte::regler(fiche.value_or(Empreinte::Fiche{}), cst, canal);
    canal.insert(kCategorie, QString());
    return fiche && (r.gain || r.jeu);
}

// Writes the bundle; the hook's failure becomes `sansEtat`, the writer's ecriturePatch.
Creation ecrire(const QString& vers, const QString& nom, const QString& famille, const QByteArray& etat,
                const std::optional<Empreinte::Fiche>& fiche, Erreur::Motif sansEtat)
{
    Creation c{Creation::Issue::ecrit, false, vers};
    bool ecrit = false;
    try {
        ecrit = ModelesKontakt::fabriquer(reference(), vers, nom, famille, [&](QByteArray& cst, QVariantMap& canal) {
            c.ajuste = appliquer(cst, canal, etat, fiche);
        });
    } catch (const SansEtat&) {
        throw Erreur(sansEtat);
    }
    if (!ecrit)
        throw Erreur(Erreur::Motif::ecriturePatch);
    return c;
}

void verifierReference()
{
    if (!QFileInfo(reference()).isDir())
        throw Erreur(Erreur::Motif::gabaritIntrouvable);
}

// A destination reached through a link to elsewhere is refused.
void verifierDestination(const QString& vers)
{
    if (!tt::isInside(vers, Bibliotheque::racineLogic()))
        throw Erreur(Erreur::Motif::ecriturePatch);
}

} // namespace

QString destination(const InstrumentDisque& instrument, const QString& editeur)
{
    return chemin(editeur, instrument.banque, instrument.nom);
}

QString destination(const Patch& patch)
{
    return chemin(patch.vendor, patch.bank, patch.name);
}

Creation creer(const InstrumentDisque& instrument, const QString& editeur, const Gabarit& gabarit,
               const std::optional<QString>& source)
{
    const QString vers = destination(instrument, editeur);
    if (occupe(vers))
        return {Creation::Issue::existait, false, vers};

    // The fingerprint is looked up under the vendor the patch is filed under.
    const Patch cle(instrument.chemin, editeur, instrument.banque, instrument.nom, instrument.famille,
                    PatchesApple::rang(instrument.famille), QString(), QStringLiteral("Kontakt"), instrument.chemin,
                    instrument.empreinte, QString());
    const std::optional<Empreinte::Fiche> fiche = Empreinte::fiche(cle);

    verifierReference();
    verifierDestination(vers);
    const QByteArray programme = programmeFichier(source.value_or(instrument.chemin));
    const QByteArray etat = gabarit.etat(programme, QFileInfo(instrument.chemin).absolutePath());
    return ecrire(vers, instrument.nom, instrument.famille, etat, fiche, Erreur::Motif::gabarit);
}

Creation creer(const Patch& patch, const QByteArray& etat)
{
    const QString vers = destination(patch);
    if (occupe(vers))
        return {Creation::Issue::existait, false, vers};
    verifierReference();
    const std::optional<Empreinte::Fiche> fiche = Empreinte::fiche(patch);
    verifierDestination(vers);
    return ecrire(vers, patch.name, patch.family, etat, fiche, Erreur::Motif::ecriturePatch);
}

} // namespace KontaktRapide
