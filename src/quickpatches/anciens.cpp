// Old-format Kontakt instruments: the choice of the route (the hosted Kontakt, or
// the Kontakt 8 application's batch resave), its refusals, and the hosted batch.

#include "quickpatches/etatsynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/services.h"

#include "automation/kontaktresaver.h"
#include "kontakt/batchresaver.h"
#include "automation/steplog.h"
#include "disks/etatdisques.h"
#include "library/editeurs.h"
#include "library/patchesapple.h"
#include "platform/defaults.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "readers/creationkontakt.h"

#include <QPointer>

// This key is the form the optional bank set passed to reenregistrerKontakt is matched against.
QString EtatSynthes::cleBanque(const InstrumentDisque& instrument)
{
    return instrument.editeur + QStringLiteral(" · ") + instrument.banque;
}

bool EtatSynthes::integre() const
{
    return services().kontaktIntegreDisponible();
}

void EtatSynthes::reenregistrerKontakt(const std::optional<QSet<QString>>& banques)
{
    // Refuses while any of the five runs is active, because both routes drive the same Kontakt
    // window.
    if (m_resaveEnCours || m_kontaktEnCours || m_enCours || m_sineEnCours || m_nksEnCours) {
        alerte(::tr("Une création est déjà en cours : attends qu’elle se termine."));
        return;
    }
    // Both routes drive Kontakt's window: both need the two permissions.
    if (!KontaktResaver::checkAccessibility(true)) {
        alerte(::tr("Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Accessibilité."));
        return;
    }
    if (!KontaktResaver::checkScreenRecording()) {
        alerte(::tr("Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Enregistrement de l’écran, puis "
                    "relancez l’appli."));
        return;
    }

    QList<InstrumentDisque> liste;
    // When no set is given, every remaining old instrument is taken.
    for (const InstrumentDisque& instrument : m_anciensRestants)
        if (!banques || banques->contains(cleBanque(instrument)))
            liste << instrument;

    // The hosted route takes the whole filtered list in one batch. Only the application route is
    // limited to parPassage.
    if (integre()) {
        if (liste.isEmpty()) {
            alerte(::tr("Rien à créer pour cette banque."));
            return;
        }
        lancerIntegre(liste);
        return;
    }

    // The path comes from services first, then from the user's choice. A chosen path is stored
    // under kKontaktPathKey even if the version check below refuses it, so the next attempt does
    // not ask again.
    std::optional<QString> kontakt = services().findKontakt();
    if (!kontakt) {
        kontakt = tt::dialoguesRapides().choisirApplication(::tr("Où est l’application Kontakt 8 (autonome) ?"),
                                                           tt::applicationsPath());
        // Kept even when its version is refused below.
        if (kontakt)
            tt::Defaults::setValue(BatchResaver::kKontaktPathKey, *kontakt);
    }
    if (!kontakt) {
        alerte(::tr("Kontakt 8 (application autonome) introuvable."));
        return;
    }
    const QString version = versionKontakt(*kontakt);
    // Any version that does not begin with "8" is refused, including an empty one.
    if (!version.startsWith(u'8')) {
        alerte(::tr("Le ré-enregistrement automatique demande Kontakt 8 (version trouvée : %@). Ces banques restent dans la "
                    "liste du bas, créées par Logic.",
                    version));
        return;
    }

    // With 25 instruments and parPassage at 10, the first 10 are taken and the extra note asks the
    // user to run again for the rest.
    const QList<InstrumentDisque> passe = liste.mid(0, parPassage);
    if (passe.isEmpty()) {
        alerte(::tr("Rien à créer pour cette banque."));
        return;
    }
    QString informations = ::tr("Template va ouvrir Kontakt 8 et lancer « Batch resave » sur une copie des instruments : "
                                "vos banques ne sont pas modifiées. Ensuite les patches sont fabriqués sans Logic.\n\nNe "
                                "touchez ni à la souris ni au clavier pendant l’opération (quelques minutes).");
    if (passe.size() < liste.size())
        informations += QStringLiteral("\n\n")
            + ::tr("%ld instruments au plus par passage : relance ensuite pour les suivants.", parPassage);
    const tt::AlertRequest confirmation{::tr("Ré-enregistrer %ld instrument(s) avec Kontakt", qint64(passe.size())),
                                        informations,
                                        {::tr("Démarrer"), ::tr("Annuler")}};
    // The alert callback can outlive this object, so the guarded pointer turns a late answer into
    // a no-op. Button 0 is "Démarrer".
    const QPointer<EtatSynthes> moi(this);
    afficher(confirmation, [moi, passe, application = *kontakt](int bouton) {
        if (moi && bouton == 0)
            moi->lancerResave(passe, application);
    });
}

void EtatSynthes::lancerIntegre(const QList<InstrumentDisque>& instruments)
{
    // The flag stays set until terminerAncien clears it in the final callback.
    setResaveEnCours(true);
    // The table is built once and captured, so the finishing step resolves publishers with the
    // same table as the one used to make the patches.
    const Editeurs::Table table = Editeurs::table();
    QList<Patch> patches;
    patches.reserve(instruments.size());
    for (const InstrumentDisque& i : instruments)
        patches << Patch(i.chemin, Editeurs::resoudre(i.editeur, table), i.banque, i.nom, i.famille,
                         PatchesApple::rang(i.famille), QString(), QStringLiteral("Kontakt"), i.chemin, i.empreinte,
                         QString());

    const QPointer<EtatSynthes> moi(this);
    services().lotIntegre(
        patches, [](const QString& ligne) { trace(ligne); },
        [moi](qint64 numero, qint64 total, const QString& nom) {
            // Progress reports that arrive after this object is gone are dropped.
            if (!moi)
                return;
            moi->setProgression({numero, total});
            moi->setResaveEtape(::tr("Kontakt 8 dans Template : %lld / %lld — %@", numero, total, nom));
        },
        [moi, table](const tt::LotIntegre& lot) {
            if (moi)
                moi->terminerAncien(ResumeRun{lot.faits, 0, 0, lot.deja, lot.echecs}.texte(), lot.noms, table);
        });
}

void EtatSynthes::terminerAncien(const QString& resume, const QStringList& noms, const Editeurs::Table& table)
{
    setBilan(kCleAncien, resume);
    annoncer(noms);
    setResaveEnCours(false);
    setResaveEtape(QString());
    signaler();
    disques().relirePatches();
    // An instrument stays in the list only while its destination patch is still missing on disk,
    // whether or not this run attempted it.
    QList<InstrumentDisque> restants;
    for (const InstrumentDisque& i : m_anciensRestants)
        if (!Rapides::existe(KontaktRapide::destination(i, Editeurs::resoudre(i.editeur, table))))
            restants << i;
    setAnciensRestants(restants);
}
