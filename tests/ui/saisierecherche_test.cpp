// The search field's debounce, in virtual time: what reaches the window's search,
// and when.

#include "ui/differe.h"
#include "ui/saisierecherche.h"

#include "fenetretest.h"

#include "platform/clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

class Recherche : public ::testing::Test, protected fenetre::Fenetre {
protected:
    Recherche()
    {
        scope.install<tt::IClock>(horloge);
        // The library has a few patches to find.
        etat->bib().setTous({fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Alpha"), QStringLiteral("Violons"),
                                               QStringLiteral("violon")),
                                fenetre::patch(QStringLiteral("Acme"), QStringLiteral("Alpha"), QStringLiteral("Cors"),
                                               QStringLiteral("cor"))});
    }


    void suivre()
    {
        QObject::connect(etat.get(), &Etat::rechercheChanged, [this] { m_valeurs.append(etat->recherche()); });
    }

    std::shared_ptr<tt::VirtualClock> horloge = std::make_shared<tt::VirtualClock>();
    QStringList m_valeurs;
};

} // namespace

TEST_F(Recherche, TypingSearchesOnce250MillisecondsAfterTheLastKey)
{
    SaisieRecherche saisie(*etat);
    suivre();
    saisie.setTexte(QStringLiteral("v"));
    horloge->advance(100ms);
    saisie.setTexte(QStringLiteral("vi"));
    horloge->advance(100ms);
    saisie.setTexte(QStringLiteral("vio"));
    EXPECT_TRUE(saisie.enAttente());
    horloge->advance(249ms);
    EXPECT_TRUE(m_valeurs.isEmpty());
    EXPECT_EQ(etat->recherche(), QString());
    horloge->advance(1ms);
    EXPECT_EQ(m_valeurs, QStringList{QStringLiteral("vio")});
    EXPECT_FALSE(saisie.enAttente());
    EXPECT_EQ(etat->resultats().total, 1);
    // Nothing more comes later.
    horloge->advance(5s);
    EXPECT_EQ(m_valeurs.size(), 1);
}

TEST_F(Recherche, EmptyingIsAtOnceAndBlanksPassUnchanged)
{
    SaisieRecherche saisie(*etat);
    QSignalSpy change(&saisie, &SaisieRecherche::texteChanged);
    suivre();

    // Blanks only: passed on as they are; the search finds nothing.
    saisie.setTexte(QStringLiteral("  "));
    horloge->advance(250ms);
    EXPECT_EQ(etat->recherche(), QStringLiteral("  "));
    EXPECT_EQ(etat->resultats().total, 0);

    // Deleting with the keyboard: at once, and a pending search is dropped.
    saisie.setTexte(QStringLiteral("cor"));
    horloge->advance(100ms);
    saisie.setTexte(QString());
    EXPECT_EQ(etat->recherche(), QString());
    horloge->advance(1s);
    EXPECT_EQ(m_valeurs, (QStringList{QStringLiteral("  "), QString()}));
    EXPECT_EQ(change.count(), 0);

    // The clear button: the text and the search at once, the field told.
    saisie.setTexte(QStringLiteral("cor"));
    horloge->advance(300ms);
    ASSERT_EQ(etat->recherche(), QStringLiteral("cor"));
    saisie.setTexte(QStringLiteral("corx"));
    saisie.effacer();
    EXPECT_EQ(saisie.texte(), QString());
    EXPECT_EQ(etat->recherche(), QString());
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.takeFirst().at(0).toString(), QString());
    horloge->advance(1s);
    EXPECT_EQ(etat->recherche(), QString());
}

TEST_F(Recherche, FollowsASearchEmptiedElsewhere)
{
    SaisieRecherche saisie(*etat);
    QSignalSpy change(&saisie, &SaisieRecherche::texteChanged);
    saisie.setTexte(QStringLiteral("vio"));
    horloge->advance(250ms);

    // Another value leaves the text alone.
    etat->setRecherche(QStringLiteral("cor"));
    EXPECT_EQ(saisie.texte(), QStringLiteral("vio"));
    EXPECT_EQ(change.count(), 0);

    // Emptied elsewhere (the results' own button): the text empties too, and a
    // search still waiting is dropped.
    saisie.setTexte(QStringLiteral("viol"));
    etat->setRecherche(QString());
    EXPECT_EQ(saisie.texte(), QString());
    ASSERT_EQ(change.count(), 1);
    horloge->advance(1s);
    EXPECT_EQ(etat->recherche(), QString());
}

TEST_F(Recherche, ComingOnScreenRunsTheWaitAgain)
{
    // A new field clears a search left behind, at once.
    etat->setRecherche(QStringLiteral("cor"));
    {
        SaisieRecherche neuve(*etat);
        neuve.apparition();
        EXPECT_EQ(etat->recherche(), QString());
    }

    // A field that comes back with text searches it again after the delay; one
    // that goes away drops its search.
    SaisieRecherche saisie(*etat);
    saisie.setTexte(QStringLiteral("vio"));
    saisie.disparition();
    horloge->advance(1s);
    EXPECT_EQ(etat->recherche(), QString());
    saisie.apparition();
    horloge->advance(249ms);
    EXPECT_EQ(etat->recherche(), QString());
    horloge->advance(1ms);
    EXPECT_EQ(etat->recherche(), QStringLiteral("vio"));

    // A field gone before its delay does nothing.
    {
        SaisieRecherche partie(*etat);
        partie.setTexte(QStringLiteral("cor"));
    }
    horloge->advance(1s);
    EXPECT_EQ(etat->recherche(), QStringLiteral("vio"));
}

TEST_F(Recherche, DelayedActionRunsOnceUnlessStartedAgainOrCancelled)
{
    int fois = 0;
    Differe differe;
    differe.lancer(100ms, [&] { ++fois; });
    differe.lancer(100ms, [&] { fois += 10; });
    horloge->advance(100ms);
    EXPECT_EQ(fois, 10);
    differe.lancer(100ms, [&] { ++fois; });
    differe.annuler();
    horloge->advance(1s);
    EXPECT_EQ(fois, 10);

    // Called by the clock on another thread: the action runs on the main thread.
    std::thread::id ou;
    differe.lancer(50ms, [&] { ou = std::this_thread::get_id(); });
    std::thread autre([this] { horloge->advance(100ms); });
    autre.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ou != std::thread::id(); }, 2000));
    EXPECT_TRUE(ou == std::this_thread::get_id());
}
