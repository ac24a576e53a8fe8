// Detection: the installed players with presets, the SINE Player instruments of
// the disk index, the NKS banks whose plug-in is installed; then the Kontakt sort.

#include "quickpatches/etatsynthes.h"

#include "quickpatches/internal.h"
#include "quickpatches/services.h"

#include "disks/disques.h"
#include "disks/etatdisques.h"
#include "library/editeurs.h"
#include "patches/patchssine.h"

void EtatSynthes::detecter(bool forcer)
{
    // One detection at a time: a request meanwhile is dropped, not queued.
    if (m_recherche)
        return;
    if (!forcer && m_fait)
        return;
    setRecherche(true);
    m_fait = true;

    tt::IServicesRapides& s = services();
    QList<Synthes::Lecteur> installes;
    for (const Synthes::Lecteur lecteur : Synthes::lecteurs())
        if (s.installe(lecteur))
            installes << lecteur;

    // The SINE Player instruments as patch records, in bank order.
    const Editeurs::Table table = Editeurs::table();
    QList<Patch> candidats;
    for (const BanqueDisque& banque : Disques::banques(disques().instruments()))
        for (const Patch& patch : Disques::aCreer(banque, table))
            if (patch.source == u"SINE")
                candidats << patch;

    lancer(Rapides::kUtilitaire, [this, &s, installes, candidats] {
        QList<Ligne> lignes;
        for (const Synthes::Lecteur lecteur : installes) {
            QList<Synthes::Preset> presets = s.presets(lecteur);
            if (presets.isEmpty())
                continue;
            const qint64 nouveaux = s.nouveaux(lecteur, presets);
            lignes << Ligne{lecteur, std::move(presets), nouveaux};
        }

        // Instruments whose name is already a patch anywhere in Logic's library
        // are left out.
        const std::function<bool(const QString&)> dansBibliotheque = s.indexPatches();
        QList<Patch> sine;
        for (const Patch& patch : candidats)
            if (!dansBibliotheque(patch.name))
                sine << patch;
        qint64 sineNouveaux = 0;
        for (const Patch& patch : sine)
            if (!Rapides::existe(PatchsSINE::destination(patch)))
                ++sineNouveaux;

        QList<NKS::Banque> banques;
        for (NKS::Banque& banque : s.detecterNKS())
            if (banque.plugin && banque.prisEnCharge())
                banques << std::move(banque);

        // The sort starts before the lists are published, in a step of its own.
        plusTard([this] { trierKontakt(); });
        plusTard([this, lignes, sine, candidats, sineNouveaux, banques] {
            setLignes(lignes);
            setSine(sine);
            setSineTotal(candidats.size());
            setSineTous(candidats);
            setSineNouveaux(sineNouveaux);
            setNks(banques);
            setRecherche(false);
        });
    });
}
