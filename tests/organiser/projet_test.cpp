// The tidy's records and errors: the choices' defaults and the stored effects
// choice, the result's fields in their order, the errors' texts.

#include "organiser/projet.h"
#include "organiser/projeterror.h"

#include "platform/defaults.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

TEST(ProjetOptions, DefaultsAndTheEffectsChoiceKeptForTheNextTidy)
{
    // A fresh temporary home has no stored user defaults, so the assertion below checks that
    // precondition: the defaults that follow are the ones used when nothing is stored.
    tt::test::TempHome home;
    ASSERT_FALSE(tt::Defaults::contains(QStringLiteral("importerFX")));

    // Without the user default: every choice on but grouper, pistesSansRegion and importerFX.
    const ProjetOptions d = ProjetOptions::parDefaut();
    // The ten values follow the field order shown further down: creerStems, renommer, styler,
    // couleurs, icones, router and ecraser are on; grouper, pistesSansRegion and importerFX are
    // off.
    const ProjetOptions attendu{true, true, true, true, true, true, true, false, false, false};
    EXPECT_EQ(d, attendu);
    // A default-constructed value equals parDefaut() here only because no importerFX default is
    // stored yet.
    EXPECT_EQ(ProjetOptions(), attendu);

    // Choosing the effects stores them: the next tidy's options have them.
    ProjetOptions o = d;
    // choisirImporterFX sets the field and also writes the "importerFX" user default, which
    // parDefaut() reads back on the next call.
    o.choisirImporterFX(true);
    EXPECT_TRUE(o.importerFX);
    EXPECT_EQ(tt::Defaults::value(QStringLiteral("importerFX")), QVariant(true));
    EXPECT_TRUE(ProjetOptions::parDefaut().importerFX);
    // Choosing false stores false, so the next parDefaut() has the effects off again.
    o.choisirImporterFX(false);
    EXPECT_FALSE(ProjetOptions::parDefaut().importerFX);

    // Aggregate initialisation follows the fields' order.
    const ProjetOptions champs{false, true, false, true, false, true, false, true, false, true};
    EXPECT_FALSE(champs.creerStems);
    EXPECT_TRUE(champs.renommer);
    EXPECT_FALSE(champs.styler);
    EXPECT_TRUE(champs.couleurs);
    EXPECT_FALSE(champs.icones);
    EXPECT_TRUE(champs.router);
    EXPECT_FALSE(champs.ecraser);
    EXPECT_TRUE(champs.grouper);
    EXPECT_FALSE(champs.pistesSansRegion);
    EXPECT_TRUE(champs.importerFX);
}

TEST(ProjetBilan, TenFieldsInTheirOrderStartingEmpty)
{
    // A default-constructed result has every counter at zero, no premaster and empty lists, the
    // state a tidy starts from.
    const ProjetBilan vide;
    EXPECT_EQ(vide.stemsCrees, 0);
    EXPECT_FALSE(vide.premasterCree);
    EXPECT_EQ(vide.renommees, 0);
    EXPECT_EQ(vide.routees, 0);
    EXPECT_EQ(vide.ignorees, 0);
    EXPECT_EQ(vide.vides, 0);
    EXPECT_EQ(vide.groupees, 0);
    EXPECT_TRUE(vide.nonLues.isEmpty());
    EXPECT_TRUE(vide.aVerifier.isEmpty());
    EXPECT_TRUE(vide.pistes.isEmpty());

    // The brace order is stemsCrees, premasterCree, renommees, routees, ignorees, vides, groupees,
    // nonLues, aVerifier, pistes. Each number appears only once, so a counter that takes another's
    // value shows up. The track entry's three strings are nom, famille and banque.
    const ProjetBilan b{11, true, 3, 4, 5, 6, 7, {QStringLiteral("Piste 9")}, {QStringLiteral("Bus 4")},
                        {{QStringLiteral("Violons"), QStringLiteral("violon"), QStringLiteral("Alpha")}}};
    EXPECT_EQ(b.stemsCrees, 11);
    EXPECT_TRUE(b.premasterCree);
    EXPECT_EQ(b.renommees, 3);
    EXPECT_EQ(b.routees, 4);
    EXPECT_EQ(b.ignorees, 5);
    EXPECT_EQ(b.vides, 6);
    EXPECT_EQ(b.groupees, 7);
    EXPECT_EQ(b.nonLues, QStringList{QStringLiteral("Piste 9")});
    EXPECT_EQ(b.aVerifier, QStringList{QStringLiteral("Bus 4")});
    ASSERT_EQ(b.pistes.size(), 1);
    EXPECT_EQ(b.pistes.first().nom, QStringLiteral("Violons"));
    EXPECT_EQ(b.pistes.first().famille, QStringLiteral("violon"));
    EXPECT_EQ(b.pistes.first().banque, QStringLiteral("Alpha"));
    // Records compare field by field, so one changed field is enough to make them unequal.
    EXPECT_NE(b, vide);
}

TEST(ProjetError, EveryCaseDescribesItselfAndFailuresKeepTheirTextEvenEmpty)
{
    // The Bus 255 message puts the track name between these two fixed parts without changing it,
    // as the typographic-quote and empty-name cases show.
    const QString avant = QStringLiteral("Bus 255 is already used by \u201C");
    const QString apres = QStringLiteral("\u201D, which is not a Premaster. Stopping so nothing breaks: rename it \u201CPremaster\u201D or free Bus 255.");
    const struct {
        const char* what;
        ProjetError error;
        ProjetError::Kind kind;
        QString description;
    } cases[] = {
        {"Bus 255 taken", ProjetError::bus255Occupe(QStringLiteral("Reverb")), ProjetError::Kind::Bus255Occupe, avant + QStringLiteral("Reverb") + apres},
        {"a name with typographic quotes, unchanged", ProjetError::bus255Occupe(QStringLiteral("\u201CMix\u201D \u2018B\u2019")),
         ProjetError::Kind::Bus255Occupe, avant + QStringLiteral("\u201CMix\u201D \u2018B\u2019") + apres},
        {"an empty name", ProjetError::bus255Occupe(QString()), ProjetError::Kind::Bus255Occupe, avant + apres},
        {"a failure", ProjetError::echec(QStringLiteral("« Bus 3 » introuvable.")), ProjetError::Kind::Echec, QStringLiteral("« Bus 3 » introuvable.")},
        {"an empty failure", ProjetError::echec(QString()), ProjetError::Kind::Echec, QString()},
        {"no Logic", ProjetError::logicAbsent(), ProjetError::Kind::LogicAbsent,
         QStringLiteral("Logic Pro is not open. Open the project to tidy, then try again.")},
        {"no mixer", ProjetError::mixerAbsent(), ProjetError::Kind::MixerAbsent, QStringLiteral("Can\u2019t open Logic\u2019s Mixer (Window \u203A Open Mixer).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.kind(), c.kind);
        // Reading through the RunError base shows the description survives that conversion, and
        // what() gives the same text in UTF-8.
        const tt::RunError& base = c.error;
        EXPECT_EQ(base.description(), c.description);
        EXPECT_EQ(QString::fromUtf8(base.what()), c.description);
    }
    // text() holds only the name given to bus255Occupe, not the whole message built around it.
    EXPECT_EQ(ProjetError::bus255Occupe(QStringLiteral("Aux 1")).text(), QStringLiteral("Aux 1"));
}
