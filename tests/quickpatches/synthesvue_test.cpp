// The quick-patches page offscreen, on a controller filled by fakes: opening rows,
// unfolding makers, the create buttons, the detail grid, the list region's height,
// when the page asks the controller to detect, and what it keeps across launches.

#include "faux.h"

#include "quickpatches/view/deleguerangees.h"
#include "quickpatches/view/dessin.h"
#include "quickpatches/view/modelerangees.h"
#include "quickpatches/view/synthesvue.h"
#include "quickpatches/view/vuedetail.h"

#include "platform/defaults.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QToolTip>

using faux::u8;
using PageSynthes::Item;

namespace {

EtatSynthes::Ligne ligne(Synthes::Lecteur lecteur, int presets, qint64 nouveaux)
{
    EtatSynthes::Ligne l;
    l.lecteur = lecteur;
    for (int i = 0; i < presets; ++i)
        l.presets << faux::preset(QStringLiteral("Son %1").arg(i, 5, 10, QLatin1Char('0')));
    l.nouveaux = nouveaux;
    return l;
}

// The services of the fakes, with a detection that waits at a gate.
class ServicesLents final : public tt::IServicesRapides {
public:
    explicit ServicesLents(faux::Services& s) : m_s(s) {}
    faux::Porte porte;

    bool installe(Synthes::Lecteur l) override { return m_s.installe(l); }
    QList<Synthes::Preset> presets(Synthes::Lecteur l) override { return m_s.presets(l); }
    QString destination(Synthes::Lecteur l, const Synthes::Preset& p) override { return m_s.destination(l, p); }
    qint64 nouveaux(Synthes::Lecteur l, const QList<Synthes::Preset>& p) override { return m_s.nouveaux(l, p); }
    Synthes::Bilan creer(Synthes::Lecteur l, const QList<Synthes::Preset>& p, const Progression& pr) override
    {
        return m_s.creer(l, p, pr);
    }
    std::optional<QString> referenceSine() override { return m_s.referenceSine(); }
    std::optional<QString> fabriquerSine(const Patch& p, const std::optional<QString>& r) override
    {
        return m_s.fabriquerSine(p, r);
    }
    QList<NKS::Banque> detecterNKS() override
    {
        porte.passer();
        return m_s.detecterNKS();
    }
    qint64 nouveauxNKS(const NKS::Banque& b) override { return m_s.nouveauxNKS(b); }
    Synthes::Bilan creerNKS(const NKS::Banque& b, const Progression& p) override { return m_s.creerNKS(b, p); }
    std::function<bool(const QString&)> indexPatches() override { return m_s.indexPatches(); }
    KontaktRapide::Tri trierKontakt(const QList<InstrumentDisque>& i, const Progression& p) override
    {
        return m_s.trierKontakt(i, p);
    }
    CreateurKontakt preparerKontakt() override { return m_s.preparerKontakt(); }
    std::optional<QString> findKontakt() override { return m_s.findKontakt(); }
    bool kontaktIntegreDisponible() override { return m_s.kontaktIntegreDisponible(); }
    void lotIntegre(const QList<Patch>& p, std::function<void(const QString&)> log, Etape etape,
                    std::function<void(const tt::LotIntegre&)> fin) override
    {
        m_s.lotIntegre(p, std::move(log), std::move(etape), std::move(fin));
    }
    QMap<QString, ResaveJob> prepare(const QList<ResaveItem>& items) override { return m_s.prepare(items); }
    std::unique_ptr<tt::IReenregistreur> reenregistreur(const tt::CancelToken& annulation) override
    {
        return m_s.reenregistreur(annulation);
    }

private:
    faux::Services& m_s;
};

// A page on the environment's controller, shown, with its detection already made
// (so that the fields filled by the test stay).
struct Page {
    explicit Page(faux::Environnement& env)
        : vue(env.etat.get(), env.disques.get())
    {
        vue.resize(1100, 900);
        vue.show();
        env.attendre();
        vue.rafraichir();
    }

    ModeleRangees& modele() const { return *vue.modele(); }
    QListView& liste() const { return *vue.liste(); }

    // The rectangle of the item of that id.
    QRect rect(const QString& id) const { return liste().visualRect(modele().index(modele().ligne(id))); }
    const ModeleRangees::Entree& entree(const QString& id) const { return modele().entree(modele().ligne(id)); }

    void cliquer(const QPoint& p)
    {
        QTest::mouseClick(liste().viewport(), Qt::LeftButton, {}, p);
        vue.rafraichir();
    }
    // A row's or a maker line's title.
    void cliquerTitre(const QString& id)
    {
        const QRect r = rect(id);
        cliquer(r.topLeft() + QPoint(DelegueRangees::kColonneEditeur + DelegueRangees::kEcartColonnes + 120, 12));
    }
    // A row's or a maker line's button.
    void cliquerBouton(const QString& id)
    {
        const QRect r = rect(id);
        const DelegueRangees::Disposition d =
            DelegueRangees::disposition(QRect(r.topLeft(), QSize(r.width(), DelegueRangees::kHauteurLigne)), entree(id));
        ASSERT_FALSE(d.bouton.isEmpty()) << id.toStdString();
        cliquer(d.bouton.center());
    }

    SynthesVue vue;
};

QStringList ids(const ModeleRangees& m)
{
    QStringList out;
    for (const ModeleRangees::Entree& e : m.entrees())
        out << e.item.id();
    return out;
}

} // namespace

TEST(SynthesVue, TitlesOpenMoveAndCloseTheOneOpenRow)
{
    faux::Environnement env;
    Page page(env);
    EtatSynthes& s = *env.etat;
    s.setLignes({ligne(Synthes::Lecteur::serum, 3, 3), ligne(Synthes::Lecteur::ezkeys, 4, 0),
                 ligne(Synthes::Lecteur::ezdrummer, 2, 2)});
    s.setSineTotal(2);
    s.setSineTous({Patch(u8("sine:a"), u8("Orchestral Tools"), u8("B"), u8("A"), {}, 99)});
    page.vue.rafraichir();

    // A row standing alone opens under its title; its chevron points down.
    page.cliquerTitre(u8("rangee/serum"));
    EXPECT_EQ(page.vue.ouvert(), u8("serum"));
    EXPECT_TRUE(page.entree(u8("rangee/serum")).anatomie.ouvert);
    EXPECT_EQ(ids(page.modele()).mid(ids(page.modele()).indexOf(u8("rangee/serum")), 2),
              (QStringList{u8("rangee/serum"), u8("detail/serum")}));
    ASSERT_NE(page.vue.detail(), nullptr);
    EXPECT_EQ(page.vue.detail()->sections().first().total, 3);

    // Another title moves the open detail there.
    page.cliquerTitre(u8("rangee/sine"));
    EXPECT_EQ(page.vue.ouvert(), u8("sine"));
    EXPECT_FALSE(page.entree(u8("rangee/serum")).anatomie.ouvert);
    EXPECT_TRUE(page.entree(u8("rangee/sine")).anatomie.ouvert);
    EXPECT_EQ(page.modele().ligne(u8("detail/serum")), -1);
    EXPECT_EQ(page.modele().ligne(u8("detail/sine")), page.modele().ligne(u8("rangee/sine")) + 1);
    EXPECT_EQ(page.vue.detail()->sections().first().total, 1);

    // The open title closes it.
    page.cliquerTitre(u8("rangee/sine"));
    EXPECT_FALSE(page.vue.ouvert());
    EXPECT_EQ(page.modele().ligneDetail(), -1);
    EXPECT_EQ(page.vue.detail(), nullptr);

    // A maker line's name and its summary both fold and unfold it.
    ASSERT_GE(page.modele().ligne(u8("editeur/Toontrack")), 0);
    EXPECT_EQ(page.modele().ligne(u8("rangee/ezkeys")), -1);
    page.cliquerTitre(u8("editeur/Toontrack"));
    EXPECT_TRUE(page.vue.editeursOuverts().contains(u8("Toontrack")));
    EXPECT_GE(page.modele().ligne(u8("rangee/ezkeys")), 0);
    page.cliquer(page.rect(u8("editeur/Toontrack")).topLeft() + QPoint(20, 12));
    EXPECT_FALSE(page.vue.editeursOuverts().contains(u8("Toontrack")));
    EXPECT_EQ(page.modele().ligne(u8("rangee/ezkeys")), -1);

    // A count or a maker column is no title: nothing opens.
    page.cliquer(page.rect(u8("rangee/serum")).topLeft() + QPoint(20, 12));
    EXPECT_FALSE(page.vue.ouvert());
}

TEST(SynthesVue, TitlesShowTheWholeNameAsTooltip)
{
    faux::Environnement env;
    Page page(env);
    NKS::Banque b = faux::banqueNKS(u8("Analog Lab Pro Collection for Film and Trailer Scoring, Extended Edition"), {u8("A")});
    env.etat->setNks({b});
    page.vue.rafraichir();
    const QString id = u8("rangee/") + EtatSynthes::cleNKS(b.id());
    const QRect r = page.rect(id);
    const DelegueRangees::Disposition d =
        DelegueRangees::disposition(QRect(r.topLeft(), QSize(r.width(), DelegueRangees::kHauteurLigne)), page.entree(id));
    EXPECT_EQ(d.titre.width(), DelegueRangees::kColonneTitre);
    // Drawn, it keeps its beginning and its end and loses its middle.
    const QString dessine = DelegueRangees::texteTitre(page.entree(id), d.texteTitre.width());
    EXPECT_TRUE(dessine.startsWith(u8("Analog Lab"))) << dessine.toStdString();
    EXPECT_TRUE(dessine.endsWith(u8("Edition"))) << dessine.toStdString();
    EXPECT_TRUE(dessine.contains(u8("\u2026"))) << dessine.toStdString();
    QHelpEvent aide(QEvent::ToolTip, d.titre.center(), page.liste().viewport()->mapToGlobal(d.titre.center()));
    QCoreApplication::sendEvent(page.liste().viewport(), &aide);
    EXPECT_EQ(QToolTip::text(), b.banque);
    QToolTip::hideText();
}

TEST(SynthesVue, ButtonsStartTheirRunsAndFollowTheBusyState)
{
    faux::Environnement env;
    Page page(env);
    EtatSynthes& s = *env.etat;
    const NKS::Banque cinq = faux::banqueNKS(u8("Cinq"), {u8("a"), u8("b"), u8("c"), u8("d"), u8("e")}, true, 1);
    NKS::Banque zero = faux::banqueNKS(u8("Zero"), {u8("z")}, true, 2);
    zero.nouveaux = 0;
    env.services.setBanques({cinq, zero});
    env.services.porteCreer.fermer();
    s.setLignes({ligne(Synthes::Lecteur::serum, 3, 3), ligne(Synthes::Lecteur::pigments, 2, 2)});
    s.setNks({cinq, zero});
    page.vue.rafraichir();

    // The player's button runs that player; meanwhile the other buttons are
    // disabled and the row shows its progress.
    page.cliquerBouton(u8("rangee/serum"));
    EXPECT_EQ(s.enCours(), Synthes::Lecteur::serum);
    page.vue.rafraichir();
    EXPECT_EQ(page.entree(u8("rangee/serum")).anatomie.action.genre, PageSynthes::Action::Genre::progression);
    EXPECT_FALSE(page.entree(u8("rangee/pigments")).anatomie.action.actif);
    EXPECT_FALSE(page.entree(u8("editeur/Acme")).editeur.action.actif);
    // A disabled button does nothing.
    page.cliquerBouton(u8("rangee/pigments"));
    EXPECT_EQ(s.enCours(), Synthes::Lecteur::serum);
    env.services.porteCreer.ouvrir();
    env.attendre();
    page.vue.rafraichir();
    EXPECT_EQ(page.entree(u8("rangee/serum")).anatomie.resultat, u8("3 patch(es) créé(s)"));
    EXPECT_EQ(page.entree(u8("rangee/serum")).anatomie.action, PageSynthes::toutCree());

    // The maker's button hands its banks with new presets to the chain.
    page.cliquerBouton(u8("editeur/Acme"));
    EXPECT_EQ(s.nksEnCours(), cinq.id());
    env.attendre();
    EXPECT_EQ(s.bilan().value(EtatSynthes::cleNKS(cinq.id())), u8("5 patch(es) créé(s)"));
    EXPECT_FALSE(s.bilan().contains(EtatSynthes::cleNKS(zero.id())));
}

TEST(SynthesVue, TheDetailGridDrawsWhatShowsAndIsRemadeOnlyWhenItsInputsChange)
{
    faux::Environnement env;
    env.scope.install<tt::IServicesRapides>(env.services);
    Page page(env);
    EtatSynthes& s = *env.etat;
    s.setLignes({ligne(Synthes::Lecteur::serum, 1600, 1600)});
    page.vue.rafraichir();
    page.vue.titre(u8("serum"));

    VueDetail* detail = page.vue.detail();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->grilles().size(), 1);
    EXPECT_EQ(detail->findChild<QLabel*>(u8("titreSection"))->text(), u8("À faire (1600)"));
    EXPECT_EQ(detail->grilles().first()->model()->rowCount(), 1500);
    // The list region stops at 620 and scrolls; the grid draws only the cells in view.
    EXPECT_EQ(page.liste().height(), SynthesVue::kHauteurListeOuverte);
    EXPECT_EQ(page.liste().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    page.liste().viewport()->repaint();
    QCoreApplication::processEvents();
    const int peintes = detail->grilles().first()->cellulesPeintes();
    EXPECT_GT(peintes, 0);
    EXPECT_LT(peintes, 200);

    // Progress steps redraw the row, not the detail's elements; the lists and run
    // flags do.
    const int calculs = page.vue.calculsDetail();
    for (int i = 0; i < 5; ++i) {
        s.setProgression({i * 10, 50});
        s.setBilan(u8("x"), QString::number(i));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(page.vue.calculsDetail(), calculs);
    s.setEnCours(Synthes::Lecteur::serum);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.vue.calculsDetail(), calculs + 1);
    s.setEnCours(std::nullopt);
    s.setLignes({ligne(Synthes::Lecteur::serum, 1601, 1601)});
    QCoreApplication::processEvents();
    EXPECT_EQ(page.vue.calculsDetail(), calculs + 2);
    EXPECT_EQ(page.vue.detail()->sections().first().total, 1601);

    // Hiding what is made drops the done section and its title.
    faux::bundle(env.services.destination(Synthes::Lecteur::serum, s.lignes().first().presets.first()));
    s.setLignes({ligne(Synthes::Lecteur::serum, 1601, 1600)});
    QCoreApplication::processEvents();
    EXPECT_EQ(page.vue.detail()->sections().size(), 2);
    page.vue.setCacherCrees(true);
    ASSERT_EQ(page.vue.detail()->sections().size(), 1);
    EXPECT_EQ(page.vue.detail()->sections().first().titre, u8("À faire (1600)"));

    // Closed: the list region shrinks back to 420 at most.
    page.vue.titre(u8("serum"));
    EXPECT_LE(page.liste().height(), SynthesVue::kHauteurListe);
}

TEST(SynthesVue, TheListRegionIsShownDirectlyWhenItFits)
{
    faux::Environnement env;
    Page page(env);
    env.etat->setLignes({ligne(Synthes::Lecteur::serum, 3, 3)});
    page.vue.rafraichir();
    EXPECT_EQ(page.liste().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(page.liste().height(), DelegueRangees::hauteur(page.modele().entree(0), page.liste().width()));

    QList<EtatSynthes::Ligne> lignes;
    for (const Synthes::Lecteur l : Synthes::lecteurs())
        lignes << ligne(l, 2, 2);
    env.etat->setLignes(lignes);
    env.etat->setNks({faux::banqueNKS(u8("A"), {u8("a")}, true, 1), faux::banqueNKS(u8("B"), {u8("b")}, true, 2)});
    page.vue.basculerEditeur(u8("Toontrack"));
    page.vue.basculerEditeur(u8("Arturia"));
    page.vue.basculerEditeur(u8("Acme"));
    EXPECT_EQ(page.liste().height(), SynthesVue::kHauteurListe);
    EXPECT_EQ(page.liste().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(SynthesVue, ResultsAreCutToTwoLines)
{
    const QString court = u8("12 patch(es) créé(s)");
    EXPECT_EQ(DelegueRangees::lignesResultat(court, 400), QStringList{court});
    EXPECT_TRUE(DelegueRangees::lignesResultat(court, 0).isEmpty());

    QString long_ = u8("3 patch(es) créé(s) · 5 erreur(s) : ");
    for (int i = 0; i < 20; ++i)
        long_ += QStringLiteral("Preset %1 : état illisible ; ").arg(i);
    const QStringList lignes = DelegueRangees::lignesResultat(long_, 260);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(long_.startsWith(lignes.first()));
    EXPECT_TRUE(lignes.last().endsWith(u8("…")));

    // The row grows for its two lines, never more.
    faux::Environnement env;
    Page page(env);
    env.etat->setLignes({ligne(Synthes::Lecteur::serum, 3, 3)});
    env.etat->setBilan(u8("serum"), long_);
    page.vue.rafraichir();
    const ModeleRangees::Entree& e = page.entree(u8("rangee/serum"));
    const int une = QFontMetrics(DessinRapide::police(11)).lineSpacing();
    EXPECT_EQ(DelegueRangees::disposition(QRect(0, 0, 1000, 26), e).lignesResultat.size(), 2);
    EXPECT_LE(DelegueRangees::hauteur(e, 1000), std::max(DelegueRangees::kHauteurLigne, 2 * une + 4));
}

TEST(SynthesVue, DetectsOnFirstShowOnTheScanNoticeAndOnACountChange)
{
    faux::Environnement env({}, false);
    ServicesLents lents(env.services);
    env.etat = std::make_unique<EtatSynthes>(lents, *env.disques);
    EtatSynthes& s = *env.etat;
    EtatDisques& d = *env.disques;

    QList<InstrumentDisque> index;
    d.setAnalyseur([&](const QStringList&, const Disques::Progression&, const Disques::Arret&, bool*) { return index; });
    const auto analyser = [&](int n) {
        index.clear();
        for (int i = 0; i < n; ++i)
            index << faux::instrument(QStringLiteral("I%1").arg(i));
        d.analyser();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.enCours(); }, 5000));
        // The scan's notice is delivered too.
        QTest::qWait(30);
    };
    const auto detections = [&] { return env.services.detections.load(); };

    SynthesVue vue(&s, &d);
    // Whether a detection was under way when the instruments changed, seen after
    // the page saw the change.
    bool rechercheAuChangement = false;
    QObject::connect(&d, &EtatDisques::instrumentsChanged, &vue, [&] { rechercheAuChangement = s.recherche(); });

    // Made but not shown: nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.recherche());

    // The first show detects; a change meanwhile starts no second one.
    lents.porte.fermer();
    vue.show();
    EXPECT_TRUE(s.recherche());
    analyser(2);
    lents.porte.ouvrir();
    env.attendre();
    EXPECT_EQ(detections(), 1);

    // Shown again: nothing more.
    vue.hide();
    vue.show();
    env.attendre();
    EXPECT_EQ(detections(), 1);

    // A scan with the same count: the notice detects.
    analyser(2);
    EXPECT_FALSE(rechercheAuChangement);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detections() == 2; }, 5000));
    env.attendre();

    // A new count detects as soon as it is seen; the notice then finds it running.
    lents.porte.fermer();
    analyser(3);
    EXPECT_TRUE(rechercheAuChangement);
    lents.porte.ouvrir();
    env.attendre();
    QTest::qWait(20);
    env.attendre();
    EXPECT_EQ(detections(), 3);

    // Hidden: neither a scan nor a new count detects, and showing it again does not.
    vue.hide();
    analyser(5);
    QTest::qWait(20);
    env.attendre();
    vue.show();
    env.attendre();
    EXPECT_EQ(detections(), 3);
}

TEST(SynthesVue, HidingWhatIsMadeSurvivesARelaunchTheViewStateDoesNot)
{
    faux::Environnement env;
    {
        Page page(env);
        env.etat->setLignes({ligne(Synthes::Lecteur::serum, 3, 3), ligne(Synthes::Lecteur::ezkeys, 2, 0),
                             ligne(Synthes::Lecteur::ezdrummer, 2, 1)});
        page.vue.rafraichir();
        EXPECT_FALSE(page.vue.cacherCrees());
        auto* boite = page.vue.findChild<QCheckBox*>(u8("cacherCrees"));
        ASSERT_NE(boite, nullptr);
        EXPECT_FALSE(boite->isChecked());
        page.vue.titre(u8("serum"));
        page.vue.basculerEditeur(u8("Toontrack"));
        page.vue.setSelectionAnciens({u8("8Dio · Adagio")});
        QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
        EXPECT_TRUE(page.vue.cacherCrees());
        page.vue.rafraichir();
        // EZkeys has nothing left: Toontrack keeps one row, shown alone.
        EXPECT_EQ(page.modele().ligne(u8("editeur/Toontrack")), -1);
        EXPECT_GE(page.modele().ligne(u8("rangee/ezdrummer")), 0);
        EXPECT_EQ(page.modele().ligne(u8("rangee/ezkeys")), -1);
    }
    EXPECT_TRUE(tt::Defaults::boolValue(u8("patchesRapidesCacherCrees"), false));

    Page encore(env);
    EXPECT_TRUE(encore.vue.cacherCrees());
    EXPECT_TRUE(encore.vue.findChild<QCheckBox*>(u8("cacherCrees"))->isChecked());
    EXPECT_FALSE(encore.vue.ouvert());
    EXPECT_TRUE(encore.vue.editeursOuverts().isEmpty());
    EXPECT_TRUE(encore.vue.selectionAnciens().isEmpty());
}
