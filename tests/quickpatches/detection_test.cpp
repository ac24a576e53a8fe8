// Detection: which players, SINE Player instruments and NKS banks are published,
// and when a detection runs at all.

#include "faux.h"

#include <QSignalSpy>

using faux::noms;
using faux::u8;

namespace {

QStringList ids(const QList<EtatSynthes::Ligne>& lignes)
{
    QStringList out;
    for (const EtatSynthes::Ligne& l : lignes)
        out << l.id();
    return out;
}

} // namespace

TEST(Detection, PublishesPlayersSineInstrumentsAndBanks)
{
    faux::Environnement env({
        faux::instrument(u8("Violins"), u8("SINE"), u8("Strings"), u8("Orchestral Tools")),
        faux::instrument(u8("Horns"), u8("SINE"), u8("Brass"), u8("Orchestral Tools")),
        faux::instrument(u8("Harp"), u8("SINE"), u8("Strings"), u8("Orchestral Tools")),
        faux::instrument(u8("Cello"), u8("Kontakt")),
    });
    faux::Services& s = env.services;
    // Three players installed; Keyscape's reader finds nothing.
    s.installes = {Synthes::Lecteur::glass, Synthes::Lecteur::keyscape, Synthes::Lecteur::serum};
    s.setPresets(Synthes::Lecteur::serum, {faux::preset(u8("Bass 1")), faux::preset(u8("Lead 2"))});
    s.setPresets(Synthes::Lecteur::glass, {faux::preset(u8("Nylon"))});
    faux::bundle(s.destination(Synthes::Lecteur::serum, faux::preset(u8("Bass 1"))));
    // Harp is already a patch somewhere in Logic's library (by its key); Violins
    // has a file at its own destination.
    s.bibliotheque = {u8("HARP!")};
    // NKS: a bank without plug-in, one without a supported preset, two good ones.
    NKS::Banque sansFormat = faux::banqueNKS(u8("Raw"), {u8("x")}, true, 2);
    sansFormat.presets[0].format.reset();
    s.setBanques({faux::banqueNKS(u8("Pads"), {u8("a"), u8("b")}), faux::banqueNKS(u8("Orphan"), {u8("c")}, false, 3),
                  sansFormat, faux::banqueNKS(u8("Keys"), {u8("d")}, true, 4)});

    EtatSynthes& etat = *env.etat;
    Patch violins;
    for (const BanqueDisque& b : Disques::banques(env.disques->instruments()))
        for (const Patch& p : Disques::aCreer(b))
            if (p.name == u"Violins")
                violins = p;
    faux::bundle(PatchsSINE::destination(violins));

    etat.detecter(false);
    EXPECT_TRUE(etat.recherche());
    EXPECT_TRUE(etat.fait());
    env.attendre();

    EXPECT_EQ(ids(etat.lignes()), (QStringList{u8("serum"), u8("glass")}));
    EXPECT_EQ(etat.lignes()[0].presets.size(), 2);
    EXPECT_EQ(etat.lignes()[0].nouveaux, 1);
    EXPECT_EQ(etat.lignes()[1].nouveaux, 1);

    // Bank order: Brass before Strings, Finder order within a bank.
    EXPECT_EQ(noms(etat.sineTous()), (QStringList{u8("Horns"), u8("Harp"), u8("Violins")}));
    EXPECT_EQ(etat.sineTotal(), 3);
    EXPECT_EQ(noms(etat.sine()), (QStringList{u8("Horns"), u8("Violins")}));
    EXPECT_EQ(etat.sineNouveaux(), 1);
    EXPECT_EQ(etat.sine()[0].source, u8("SINE"));
    EXPECT_EQ(etat.sine()[0].instrument, u8("sine:Horns"));

    ASSERT_EQ(etat.nks().size(), 2);
    EXPECT_EQ(etat.nks()[0].banque, u8("Pads"));
    EXPECT_EQ(etat.nks()[1].banque, u8("Keys"));

    // The detection ends by sorting the Kontakt instruments.
    EXPECT_EQ(s.tris.load(), 1);
    EXPECT_FALSE(etat.recherche());
}

TEST(Detection, RunsOnceUnlessForcedAndNeverTwiceAtATime)
{
    faux::Environnement env;
    faux::Services& s = env.services;
    s.installes = {Synthes::Lecteur::decent};
    s.setPresets(Synthes::Lecteur::decent, {faux::preset(u8("Piano"))});
    EtatSynthes& etat = *env.etat;
    QSignalSpy recherche(&etat, &EtatSynthes::rechercheChanged);

    // While one runs, both kinds of request are dropped.
    s.porteTri.fermer();
    etat.detecter(false);
    etat.detecter(false);
    etat.detecter(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etat.recherche(); }, 20000));
    EXPECT_EQ(s.detections.load(), 1);
    s.porteTri.ouvrir();
    env.attendre();
    EXPECT_EQ(recherche.size(), 2);

    // The page shown again: nothing; a forced detection replaces the lists.
    s.setPresets(Synthes::Lecteur::decent, {faux::preset(u8("Piano")), faux::preset(u8("Organ"))});
    etat.detecter(false);
    EXPECT_FALSE(etat.recherche());
    env.attendre();
    EXPECT_EQ(s.detections.load(), 1);
    EXPECT_EQ(etat.lignes()[0].presets.size(), 1);

    etat.detecter(true);
    env.attendre();
    EXPECT_EQ(s.detections.load(), 2);
    EXPECT_EQ(etat.lignes()[0].presets.size(), 2);
}

TEST(Detection, AnEmptyDiskIndexStillFindsPlayersAndBanks)
{
    faux::Environnement env;
    env.services.installes = {Synthes::Lecteur::engine};
    env.services.setPresets(Synthes::Lecteur::engine, {faux::preset(u8("Choir"))});
    env.services.setBanques({faux::banqueNKS(u8("Pads"), {u8("a")})});
    EtatSynthes& etat = *env.etat;
    etat.setBilan(u8("sine"), u8("4 patch(es) créé(s)"));
    etat.detecter(false);
    env.attendre();
    EXPECT_EQ(ids(etat.lignes()), QStringList{u8("engine")});
    EXPECT_EQ(etat.nks().size(), 1);
    EXPECT_TRUE(etat.sine().isEmpty());
    EXPECT_TRUE(etat.sineTous().isEmpty());
    EXPECT_EQ(etat.sineTotal(), 0);
    EXPECT_EQ(etat.sineNouveaux(), 0);
    // The last summaries stay.
    EXPECT_EQ(etat.bilan().value(u8("sine")), u8("4 patch(es) créé(s)"));
}
