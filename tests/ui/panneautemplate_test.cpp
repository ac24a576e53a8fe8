// The template panel offscreen: the chosen patches and their selection by mouse
// and keyboard, the header, the switches of the build mode, the run button with
// the elapsed time of a run in virtual time, the journal, the build tips, the
// "Modèles" menu and the name dialog.

#include "ui/modeapp.h"
#include "ui/modelechoisis.h"
#include "ui/panneau.h"
#include "ui/parcours.h"
#include "ui/view/blocprogression.h"
#include "ui/view/boutonplein.h"
#include "ui/view/dialoguenommodele.h"
#include "ui/view/panneautemplate.h"

#include "menutest.h"

#include "state/environnement.h"

#include "widgets/palette.h"
#include "widgets/etiquettemono.h"
#include "widgets/interrupteurvk.h"
#include "library/modeles.h"
#include "platform/defaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The path is "/Patches/Acme/<bank>/<name>.patch"; it serves as the row's id in the panel and as
// its key in etat->selection().
Patch patch(const QString& nom, const QString& famille, const QString& banque)
{
    return Patch(QStringLiteral("/Patches/Acme/%1/%2.patch").arg(banque, nom), QStringLiteral("Acme"), banque, nom,
                 famille, 1);
}

// Six patches in a fixed order: indices 0 and 1 are strings (Cordes A), 2 and 3 brass (Cuivres A),
// 4 and 5 woodwinds (Bois A). The index arguments of clic, id and choisis count in this list.
const QList<Patch>& six()
{
    // Built once and returned by reference, so every call gives the same objects and paths.
    static const QList<Patch> liste{patch("V1", "violon", "Cordes A"), patch("V2", "violon", "Cordes A"),
                                    patch("C1", "cor", "Cuivres A"),   patch("C2", "cor", "Cuivres A"),
                                    patch("F1", "flute", "Bois A"),    patch("F2", "flute", "Bois A")};
    return liste;
}

QString id(int i)
{
    return six().at(i).path;
}

using menus::action;
using menus::textes;

// A panel in its own window, on the state of a simulated desktop.
class VuePanneau : public ::testing::Test, protected fakes::Environnement {
protected:
    // Sets the interface language to French before the panel exists, since the expected texts are
    // French. The mode is set before ouvrir, so the panel is built in the mode each fixture asks
    // for.
    explicit VuePanneau(const QString& modeInitial = Parcours::kInstant)
    {
        tt::Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
        mode.setMode(modeInitial);
        ouvrir();
    }
    // Destroys the panel before the environment whose state it reads.
    ~VuePanneau() override { panneau.reset(); }

    // Processing events after show lets the list lay out its rows, which rectPatch and rectFamille
    // need to return valid rectangles.
    void ouvrir()
    {
        panneau = std::make_unique<PanneauTemplate>(*etat, mode);
        panneau->resize(360, 900);
        panneau->show();
        QApplication::processEvents();
    }

    ListeChoisis* liste() const { return panneau->liste(); }

    // Events are processed first so that rows added or removed by a state change have their
    // geometry. An invalid rectangle means the patch has no row, and the assertion names the
    // index.
    void clic(int i, Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        QApplication::processEvents();
        const QRect r = liste()->rectPatch(id(i));
        ASSERT_TRUE(r.isValid()) << i;
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, touches, r.center());
    }

    // Clicks a family header, found by its family key (not its display name), so the whole family
    // is toggled.
    void clicFamille(const QString& cle)
    {
        QApplication::processEvents();
        const QRect r = liste()->rectFamille(cle);
        ASSERT_TRUE(r.isValid()) << cle.toStdString();
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center() + QPoint(0, 5));
    }

    // Turns indices into the set of paths, in the form that panneau->choix().choisis() returns.
    QSet<QString> choisis(std::initializer_list<int> indices) const
    {
        QSet<QString> out;
        for (int i : indices)
            out.insert(id(i));
        return out;
    }

    // isVisibleTo judges against the panel, so a widget counts as hidden when it or any of its
    // parents inside the panel is hidden.
    bool visible(QWidget* w) const { return w->isVisibleTo(panneau.get()); }

    ModeApp& mode = ModeApp::partage();
    std::unique_ptr<PanneauTemplate> panneau;
};

// The same panel, built from the start in build mode.
class VuePanneauBuild : public VuePanneau {
protected:
    VuePanneauBuild()
        : VuePanneau(Parcours::kBuild)
    {
    }
};

} // namespace

// With nothing ticked, both modes show the invitation instead of the list, a dim zero count and a
// disabled trash and run button, and no selection bar.
TEST_F(VuePanneau, NothingTickedInBothModes)
{
    for (const QString& m : {Parcours::kInstant, Parcours::kBuild}) {
        SCOPED_TRACE(m.toStdString());
        mode.setMode(m);
        EXPECT_TRUE(visible(panneau->invitation()));
        EXPECT_EQ(panneau->invitation()->text(),
                  QStringLiteral("Cochez des patches à gauche : ils apparaissent ici, rangés par famille."));
        EXPECT_FALSE(visible(liste()));
        EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("0 PISTE(S)"));
        EXPECT_EQ(panneau->sousTitre()->couleur(), Color::vkrDim);
        EXPECT_FALSE(panneau->corbeille()->isEnabled());
        EXPECT_EQ(panneau->corbeille()->toolTip(),
                  QStringLiteral("Retirer tous les patches du template (les modèles enregistrés ne changent pas)"));
        EXPECT_FALSE(panneau->boutonCreer()->isEnabled());
        EXPECT_EQ(panneau->boutonCreer()->fond(), Color::vkrButton);
        EXPECT_EQ(panneau->boutonCreer()->couleurTexte(), Color::vkrDim);
        EXPECT_FALSE(visible(panneau->barreSelection()));
    }
    // The loop ended in build mode, hence "Créer dans Logic"; switching back to instant changes
    // the text on the live panel.
    EXPECT_EQ(panneau->boutonCreer()->texte(), QStringLiteral("Créer dans Logic"));
    mode.setMode(Parcours::kInstant);
    EXPECT_EQ(panneau->boutonCreer()->texte(), QStringLiteral("Créer un nouveau projet"));
}

TEST_F(VuePanneau, RowsAreSelectedByClickShiftAndFamilyAndRemoved)
{
    etat->cocher(six(), true);
    QApplication::processEvents();
    EXPECT_FALSE(visible(panneau->invitation()));
    // Nine rows: a header for each of the three families, then their six patches, headers in the
    // strings, brass, woodwinds order.
    EXPECT_EQ(panneau->modele()->rowCount(), 9); // three headers, six rows
    EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("6 PISTE(S)"));
    EXPECT_EQ(panneau->sousTitre()->couleur(), Color::vkmBlue);
    EXPECT_EQ(panneau->modele()->index(0).data().toString(), QStringLiteral("Cordes"));
    EXPECT_EQ(panneau->modele()->index(0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Cliquez pour sélectionner toute la famille"));
    // No bus value on the headers: that role appears only in build mode with stems on.
    EXPECT_FALSE(panneau->modele()->index(0).data(ModeleChoisis::BusRole).isValid());

    // Delete without a selected row does nothing.
    panneau->activateWindow();
    QApplication::setActiveWindow(panneau.get());
    QTest::keyClick(panneau.get(), Qt::Key_Delete);
    EXPECT_EQ(etat->selection().size(), 6);

    // A click, then Shift-click into the third family: the second comes whole.
    clic(1);
    clic(4, Qt::ShiftModifier);
    EXPECT_EQ(panneau->choix().choisis(), choisis({1, 2, 3, 4}));
    EXPECT_TRUE(visible(panneau->barreSelection()));
    EXPECT_EQ(panneau->compteSelection()->text(), QStringLiteral("4 sélectionnée(s)"));
    EXPECT_TRUE(panneau->modele()->index(panneau->modele()->ligne(id(2))).data(ModeleChoisis::ChoisiRole).toBool());
    EXPECT_FALSE(panneau->modele()->index(panneau->modele()->ligne(id(0))).data(ModeleChoisis::ChoisiRole).toBool());

    // Command or Option act as a plain click.
    clic(0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(panneau->choix().choisis(), choisis({0, 1, 2, 3, 4}));

    // The brass header: all of it selected, so none; then all again.
    clicFamille(QStringLiteral("cuivres"));
    EXPECT_EQ(panneau->choix().choisis(), choisis({0, 1, 4}));
    clicFamille(QStringLiteral("cuivres"));
    EXPECT_EQ(panneau->choix().choisis(), choisis({0, 1, 2, 3, 4}));

    // "Désélectionner" hides the bar; Delete then does nothing.
    panneau->boutonDeselectionner()->click();
    EXPECT_FALSE(visible(panneau->barreSelection()));
    QTest::keyClick(panneau.get(), Qt::Key_Delete);
    EXPECT_EQ(etat->selection().size(), 6);

    // Three rows and Delete: exactly those go.
    clic(0);
    clic(3);
    clic(5);
    QTest::keyClick(panneau.get(), Qt::Key_Delete);
    EXPECT_EQ(etat->selection().size(), 3);
    for (int gardee : {1, 2, 4})
        EXPECT_TRUE(etat->selection().contains(id(gardee))) << gardee;
    EXPECT_FALSE(visible(panneau->barreSelection()));
    EXPECT_EQ(panneau->modele()->rowCount(), 6);

    // The button does the same.
    clic(2);
    panneau->boutonRetirer()->click();
    EXPECT_EQ(etat->selection().size(), 2);
    EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("2 PISTE(S)"));

    // Ticks made elsewhere appear at once.
    etat->cocher({six().at(5)}, true);
    EXPECT_EQ(panneau->modele()->rowCount(), 5); // strings V2; woodwinds F1, F2
    EXPECT_EQ(panneau->modele()->ligne(id(5)), 4);
}

// Instant mode shows the explanation and the Ouvrir dans Logic box, checked by default, and hides
// the build switches and tips. Clicking the box writes both the state and the stored default; a
// change in the state is shown back in the box.
TEST_F(VuePanneau, InstantModeShowsTheExplanationAndTheOpenBox)
{
    EXPECT_TRUE(visible(panneau->explication()));
    EXPECT_FALSE(panneau->interrupteurs().first()->isVisibleTo(panneau.get()));
    EXPECT_FALSE(visible(panneau->astuces()));
    ASSERT_TRUE(visible(panneau->ouvrirDansLogic()));
    EXPECT_TRUE(panneau->ouvrirDansLogic()->isChecked());
    EXPECT_EQ(panneau->ouvrirDansLogic()->text(), QStringLiteral("Ouvrir dans Logic"));
    panneau->ouvrirDansLogic()->click();
    EXPECT_FALSE(etat->ouvrirDansLogic());
    EXPECT_FALSE(tt::Defaults::boolValue(QStringLiteral("ouvrirDansLogic"), true));
    etat->setOuvrirDansLogic(true);
    EXPECT_TRUE(panneau->ouvrirDansLogic()->isChecked());

    // The mode changes under the panel.
    mode.setMode(Parcours::kBuild);
    EXPECT_FALSE(visible(panneau->explication()));
    EXPECT_FALSE(visible(panneau->ouvrirDansLogic()));
    EXPECT_TRUE(panneau->interrupteurs().first()->isVisibleTo(panneau.get()));
}

// Six switches in chain order. Each dependent switch is disabled while the one it hangs on is off,
// but its stored value is kept.
TEST_F(VuePanneauBuild, SwitchesFollowTheChainAndKeepTheirValues)
{
    const QList<InterrupteurVK*>& s = panneau->interrupteurs();
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s.at(0)->text(), QStringLiteral("Une Track Stack de sommation par famille"));
    EXPECT_EQ(s.at(1)->text(), QStringLiteral("…avec une pile par banque à l’intérieur (Cordes › Berlin Strings)"));
    EXPECT_EQ(s.at(5)->toolTip(),
              QStringLiteral("Après le chargement dans Kontakt, la piste est enregistrée dans la Bibliothèque de Logic "
                             "(Éditeur › Banque) : la prochaine fois, l’instrument se crée en 1 à 2 secondes, déjà réglé."));
    // Indented under the one before.
    EXPECT_GT(s.at(1)->mapTo(panneau.get(), QPoint()).x(), s.at(0)->mapTo(panneau.get(), QPoint()).x() + 30);

    // Defaults: stacks and bank stacks on, the rest off.
    const auto etats = [&] {
        QList<std::pair<bool, bool>> out; // checked, enabled
        for (InterrupteurVK* i : s)
            out.append({i->isChecked(), i->isEnabled()});
        return out;
    };
    using P = std::pair<bool, bool>;
    // By default import (fourth) and effects (fifth) are disabled because stems (third) is off;
    // the sixth switch never depends on the head.
    EXPECT_EQ(etats(), (QList<P>{{true, true}, {true, true}, {false, true}, {false, false}, {false, false}, {false, true}}));

    // Clicking through the chain.
    s.at(2)->click();
    s.at(3)->click();
    s.at(4)->click();
    EXPECT_TRUE(etat->stems() && etat->importStems() && etat->effets());
    EXPECT_EQ(etats(), (QList<P>{{true, true}, {true, true}, {true, true}, {true, true}, {true, true}, {false, true}}));
    // Stems on: the family headers show their bus.
    etat->cocher(six(), true);
    // With stems on, each family header carries its bus; the strings header shows "Bus 100".
    EXPECT_EQ(panneau->modele()->index(0).data(ModeleChoisis::BusRole).toString(), QStringLiteral("Bus 100"));

    // The head off: 2 to 5 disabled, values kept; a click on a disabled one does nothing.
    s.at(0)->click();
    EXPECT_FALSE(etat->trackStacks());
    EXPECT_EQ(etats(), (QList<P>{{false, true}, {true, false}, {true, false}, {true, false}, {true, false}, {false, true}}));
    // A real mouse click on a disabled switch changes nothing: parBanque stays true.
    QTest::mouseClick(s.at(1), Qt::LeftButton);
    EXPECT_TRUE(etat->parBanque());
    // Back on: the old values.
    s.at(0)->click();
    EXPECT_EQ(etats(), (QList<P>{{true, true}, {true, true}, {true, true}, {true, true}, {true, true}, {false, true}}));

    // Stems off with the import on: 4 and 5 disabled.
    s.at(2)->click();
    EXPECT_EQ(etats(), (QList<P>{{true, true}, {true, true}, {false, true}, {true, false}, {true, false}, {false, true}}));
    EXPECT_FALSE(panneau->modele()->index(0).data(ModeleChoisis::BusRole).isValid());
}

// Closing the tips is stored under kCleAstuce, so a panel built later keeps them hidden.
TEST_F(VuePanneauBuild, TipsStayClosedOnceDismissed)
{
    ASSERT_TRUE(visible(panneau->astuces()));
    EXPECT_EQ(panneau->fermerAstuces()->toolTip(), QStringLiteral("Masquer (ces astuces restent dans l’aide)"));
    panneau->fermerAstuces()->click();
    EXPECT_FALSE(visible(panneau->astuces()));
    EXPECT_TRUE(tt::Defaults::boolValue(::Panneau::kCleAstuce, false));
    // A new panel, as after a restart: still closed.
    panneau.reset();
    ouvrir();
    EXPECT_FALSE(visible(panneau->astuces()));
}

TEST_F(VuePanneauBuild, RunButtonShowsTheElapsedTimeAndTheJournalItsLastLines)
{
    etat->cocher(six(), true);
    // Gives the build 250 journal lines, more than the 200 the panel keeps. tenu holds the run
    // open until libere is set, so the busy state can be observed.
    for (int i = 1; i <= 250; ++i)
        constructeur.lignes << QStringLiteral("ligne %1").arg(i);
    constructeur.tenu = true;
    BoutonPlein* bouton = panneau->boutonCreer();
    EXPECT_TRUE(bouton->isEnabled());
    EXPECT_EQ(bouton->fond(), Color::vkmBlue);
    EXPECT_EQ(bouton->couleurTexte(), QColor(4, 22, 27));

    // During the run the button is disabled and busy, its colours stay the same, and the trash is
    // disabled.
    bouton->click();
    ASSERT_TRUE(etat->enCours());
    EXPECT_FALSE(bouton->isEnabled());
    EXPECT_TRUE(bouton->occupe());
    EXPECT_EQ(bouton->fond(), Color::vkmBlue); // the colours do not change during a run
    EXPECT_FALSE(panneau->corbeille()->isEnabled());
    EXPECT_EQ(bouton->texte(), QStringLiteral("Création en cours…  0 s"));

    // Once a second, on the program's clock.
    desk.clock().advance(std::chrono::milliseconds(74999));
    EXPECT_EQ(bouton->texte(), QStringLiteral("Création en cours…  1 min 14 s"));
    desk.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(bouton->texte(), QStringLiteral("Création en cours…  1 min 15 s"));
    desk.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(bouton->texte(), QStringLiteral("Création en cours…  1 min 16 s"));
    // Its digits are of one width: the text keeps its place as they change.
    QApplication::processEvents();
    const QRect place = bouton->findChild<QLabel*>(QStringLiteral("libelle"))->geometry();
    desk.clock().advance(std::chrono::seconds(5));
    EXPECT_EQ(bouton->texte(), QStringLiteral("Création en cours…  1 min 21 s"));
    QApplication::processEvents();
    EXPECT_EQ(bouton->findChild<QLabel*>(QStringLiteral("libelle"))->geometry(), place);
    // The switches stay usable.
    EXPECT_TRUE(panneau->interrupteurs().at(5)->isEnabled());

    // The journal: the last 200 lines, oldest first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return etat->journal().size() == 250; }, 10000));
    QApplication::processEvents();
    BlocProgression* progression = panneau->progression();
    const QStringList lignes = progression->lignes();
    ASSERT_EQ(lignes.size(), 200);
    EXPECT_EQ(lignes.first(), QStringLiteral("ligne 51"));
    EXPECT_EQ(lignes.last(), QStringLiteral("ligne 250"));
    EXPECT_TRUE(visible(progression->journal()));
    EXPECT_EQ(progression->journal()->height(), 110);

    // Releases the held run and waits for its end, after which the button reverts to its idle text
    // and is enabled again.
    constructeur.libere = true;
    attendreFin();
    QApplication::processEvents();
    EXPECT_EQ(bouton->texte(), QStringLiteral("Créer dans Logic"));
    EXPECT_FALSE(bouton->occupe());
    EXPECT_TRUE(bouton->isEnabled());
    // The summary of a build is not a success: amber, selectable.
    ASSERT_TRUE(visible(progression->bilan()));
    EXPECT_EQ(progression->bilan()->text(), *etat->bilan());
    EXPECT_EQ(progression->bilan()->palette().color(QPalette::WindowText), Color::vkrAmber);
    EXPECT_TRUE(progression->bilan()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    // Nothing more after the run.
    const QString fin = bouton->texte();
    desk.clock().advance(std::chrono::seconds(5));
    EXPECT_EQ(bouton->texte(), fin);

    // The trash after the run: ticks, summary and journal go.
    ASSERT_TRUE(panneau->corbeille()->isEnabled());
    panneau->corbeille()->click();
    QApplication::processEvents();
    EXPECT_TRUE(etat->selection().isEmpty());
    EXPECT_FALSE(visible(progression->bilan()));
    EXPECT_FALSE(visible(progression->journal()));
}

// The step, summary and journal blocks start hidden; setting a summary in the state shows it at
// once, amber and word-wrapped.
TEST_F(VuePanneau, StepAndSummaryFollowTheState)
{
    BlocProgression* progression = panneau->progression();
    EXPECT_FALSE(visible(progression->etape()));
    EXPECT_FALSE(visible(progression->bilan()));
    EXPECT_FALSE(visible(progression->journal()));
    etat->setBilan(QStringLiteral("Un projet porte déjà ce nom : choisis un autre nom."));
    EXPECT_TRUE(visible(progression->bilan()));
    EXPECT_EQ(progression->bilan()->palette().color(QPalette::WindowText), Color::vkrAmber);
    EXPECT_TRUE(progression->bilan()->wordWrap());
}

TEST_F(VuePanneau, ModelsMenuAndNameDialog)
{
    QMenu* menu = panneau->menuModeles();
    EXPECT_EQ(panneau->boutonModeles()->text(), QStringLiteral("MODÈLES"));
    // The "—" entry is the menu's separator. With no saved model, the menu holds only saving and
    // Tout vider.
    EXPECT_EQ(textes(menu), (QStringList{QStringLiteral("Enregistrer comme modèle…"), QStringLiteral("—"),
                                         QStringLiteral("Tout vider")}));
    // Saving is disabled while nothing is ticked.
    EXPECT_FALSE(action(menu, QStringLiteral("Enregistrer comme modèle…"))->isEnabled());

    // The patches are in the library, so that a model finds them again.
    etat->bib().setTous(six());
    etat->cocher(six(), true);
    // The menu is fetched again after ticking so that the save entry's enabled state reflects the
    // ticks.
    menu = panneau->menuModeles();
    QAction* enregistrer = action(menu, QStringLiteral("Enregistrer comme modèle…"));
    ASSERT_TRUE(enregistrer->isEnabled());

    // A blank name: the dialog closes, nothing happens.
    enregistrer->trigger();
    DialogueNomModele* dialogue = panneau->dialogueNom();
    ASSERT_TRUE(dialogue);
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Nom du modèle"));
    EXPECT_EQ(dialogue->champ()->placeholderText(), QStringLiteral("Par exemple : Orchestre Berlin complet"));
    EXPECT_EQ(dialogue->champ()->text(), QString());
    QTest::keyClicks(dialogue->champ(), QStringLiteral("   "));
    dialogue->boutonEnregistrer()->click();
    QApplication::processEvents();
    EXPECT_FALSE(panneau->dialogueNom() && panneau->dialogueNom()->isVisible());
    EXPECT_TRUE(Modeles::liste().isEmpty());
    EXPECT_FALSE(etat->modeleCourant());
    EXPECT_FALSE(etat->bilan());
    EXPECT_EQ(panneau->nomModele(), QStringLiteral("   "));

    // A name: saved and current; the menu lists it.
    action(panneau->menuModeles(), QStringLiteral("Enregistrer comme modèle…"))->trigger();
    dialogue = panneau->dialogueNom();
    ASSERT_TRUE(dialogue);
    // The field is filled from the current model's name, and there is none yet, so it starts
    // empty.
    EXPECT_EQ(dialogue->champ()->text(), QString()); // refilled: no current model
    QTest::keyClicks(dialogue->champ(), QStringLiteral("Film"));
    // Return in the field saves as the save button would; the header then shows the model's name
    // in capitals instead of a track count.
    QTest::keyClick(dialogue->champ(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Film"));
    EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("MODÈLE : FILM"));
    EXPECT_EQ(textes(panneau->menuModeles()),
              (QStringList{QStringLiteral("Enregistrer comme modèle…"), QStringLiteral("—"), QStringLiteral("Film"),
                           QStringLiteral("—"), QStringLiteral("Tout vider")}));

    // Proposed again under its name; "Annuler" leaves the current model.
    action(panneau->menuModeles(), QStringLiteral("Enregistrer comme modèle…"))->trigger();
    dialogue = panneau->dialogueNom();
    EXPECT_EQ(dialogue->champ()->text(), QStringLiteral("Film"));
    QTest::keyClicks(dialogue->champ(), QStringLiteral(" 2"));
    dialogue->boutonAnnuler()->click();
    QApplication::processEvents();
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Film"));
    EXPECT_EQ(Modeles::liste().size(), 1);

    // Removing a row keeps the model's name in the header.
    clic(0);
    panneau->boutonRetirer()->click();
    EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("MODÈLE : FILM"));

    // "Tout vider": no ticks, no model; the summary stays.
    etat->setBilan(QStringLiteral("avant"));
    action(panneau->menuModeles(), QStringLiteral("Tout vider"))->trigger();
    EXPECT_TRUE(etat->selection().isEmpty());
    EXPECT_FALSE(etat->modeleCourant());
    EXPECT_EQ(etat->bilan(), std::optional<QString>("avant"));
    EXPECT_EQ(panneau->sousTitre()->texteAffiche(), QStringLiteral("0 PISTE(S)"));

    // Opening the model ticks its six patches again.
    action(panneau->menuModeles(), QStringLiteral("Film"))->trigger();
    EXPECT_EQ(etat->selection().size(), 6);
    EXPECT_EQ(etat->modeleCourant(), std::optional<QString>("Film"));
    EXPECT_FALSE(etat->bilan());
    EXPECT_EQ(panneau->modele()->rowCount(), 9);
}
