#pragma once

// The page "Patches rapides": a dark rounded panel with its header (title, a
// spinner while the controller detects, the "hide what is made" box), the
// explanation, and the list region: one row per player, SINE, NKS bank and Kontakt
// library the controller found, grouped by maker, shown directly when it fits,
// else scrolling (420 points high at most, 620 while a row is open).
//
// The page observes the quick-patches controller (EtatSynthes) and the disk index
// (EtatDisques) and asks the controller to detect when it comes on screen, when
// the number of disk instruments changes while it is shown, and when a disk scan
// ends ("VKMDisquesAnalyses") while it is shown. Its own state: the open row, the
// unfolded makers and the old-format banks ticked live as long as the page; the
// "hide what is made" box is the user default "patchesRapidesCacherCrees".
//
// What rows show is PageSynthes (quickpatches/pagesynthes.h); the list is a model
// (ModeleRangees) drawn by a delegate (DelegueRangees); the open row's detail is the
// list's one embedded widget (VueDetail, or the old-format Kontakt row's bank
// panel VueAnciens, made afresh at each redraw). The open row's elements, with their file
// tests, are computed again when the lists or run flags they read change, not at
// each progress step.

#include "quickpatches/pagesynthes.h"

#include "platform/localnotifications.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class DelegueRangees;
class EtatDisques;
class ModeleRangees;
class QCheckBox;
class QLabel;
class QListView;
class QTimer;
class VueAnciens;
class VueDetail;

class SynthesVue : public QWidget {
    Q_OBJECT
public:
    using Rang = PageSynthes::Rang;

    static constexpr int kHauteurListe = 420;
    static constexpr int kHauteurListeOuverte = 620;
    static constexpr int kMarge = 12;

    // On the program's controller and disk index.
    explicit SynthesVue(QWidget* parent = nullptr);
    // On the given ones; null stands for the program's.
    SynthesVue(EtatSynthes* s, EtatDisques* d, QWidget* parent = nullptr);
    ~SynthesVue() override;

    EtatSynthes& s() const { return *m_s; }
    EtatDisques& d() const { return *m_d; }

    // ---- The page's state ---------------------------------------------------------------
    const PageSynthes::Vue& vue() const { return m_vue; }
    const std::optional<QString>& ouvert() const { return m_vue.ouvert; }
    const QSet<QString>& editeursOuverts() const { return m_vue.editeursOuverts; }
    const QSet<QString>& selectionAnciens() const { return m_vue.selectionAnciens; }
    void setSelectionAnciens(const QSet<QString>& selection);
    bool cacherCrees() const { return m_vue.cacherCrees; }
    // Stores the user default too.
    void setCacherCrees(bool cacher);

    // A row's title: opens the row (closing any other), or closes it when open.
    void titre(const QString& id);
    // A maker line's name or summary: unfolds or folds its rows.
    void basculerEditeur(const QString& editeur);

    // Where the detail looks for patches (the program's unless a test says).
    void setDestinations(PageSynthes::Destinations destinations);

    // ---- Its parts -------------------------------------------------------------------------
    ModeleRangees* modele() const { return m_modele; }
    QListView* liste() const { return m_liste; }
    // The open row's grid, when one shows.
    VueDetail* detail() const;
    // The old-format Kontakt row's bank panel, while that row is open.
    VueAnciens* anciens() const;
    // How many times an open row's elements were computed.
    int calculsDetail() const { return m_calculs; }
    // Redraws now rather than at the next turn of the event loop.
    void rafraichir();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void construire();
    void planifier();
    void actualiserDetail();
    void actualiserAnciens(int ligne);
    void ajusterHauteur();
    void creer(int ligne);
    void tourner();

    EtatSynthes* m_s;
    EtatDisques* m_d;
    PageSynthes::Vue m_vue;
    PageSynthes::Destinations m_destinations;

    ModeleRangees* m_modele = nullptr;
    DelegueRangees* m_delegue = nullptr;
    QListView* m_liste = nullptr;
    QWidget* m_toupie = nullptr;
    QCheckBox* m_cacher = nullptr;
    QLabel* m_explication = nullptr;
    QTimer* m_minuterie = nullptr;
    int m_angle = 0;

    bool m_planifie = false;
    // The open row's elements: for which row, sorted and split; computed again
    // when m_sale is set.
    QString m_detailId;
    std::optional<DetailPatches::Partition> m_partition;
    bool m_sale = true;
    bool m_sectionsAJour = false;
    int m_calculs = 0;

    qsizetype m_compte = 0; // disk instruments last seen
    tt::LocalNotifications::Observation m_analyses;
};
