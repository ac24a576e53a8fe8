#pragma once

// One stem family as three columns: the vendors that have patches in it, the banks
// of the chosen vendor, and the chosen bank's creation button and patch list. The
// two columns are as wide as their names need (200 and 220 points at most), so
// that the patch list keeps the width. The
// chosen vendor and bank are the state's editeur and banque (see ui/details.h).

#include <QWidget>

#include <memory>

class BanqueOuverte;
class BoutonGenerer;
class ColonneLignes;
class Etat;
class ListePatches;
class QLabel;
class QMenu;

class DetailFamille final : public QWidget {
    Q_OBJECT

public:
    DetailFamille(Etat& etat, const QString& famille, QWidget* parent = nullptr);
    ~DetailFamille() override;

    const QString& famille() const { return m_famille; }
    ColonneLignes* editeurs() const { return m_editeurs; }
    ColonneLignes* banques() const { return m_banques; }
    QWidget* cadreEditeurs() const { return m_cadreEditeurs; }
    QWidget* cadreBanques() const { return m_cadreBanques; }
    BoutonGenerer* boutonGenerer() const;
    ListePatches* liste() const;
    // What the right-hand side shows: "editeur" (choose a vendor), "banque"
    // (choose a bank) or "liste".
    QString partieDroite() const;
    QLabel* texteChoisir() const;
    QMenu* menuBanque(int ligne);

private:
    void actualiser();

    Etat& m_etat;
    QString m_famille;
    ColonneLignes* m_editeurs = nullptr;
    QWidget* m_cadreEditeurs = nullptr;
    QWidget* m_cadreBanques = nullptr;
    ColonneLignes* m_banques = nullptr;
    BanqueOuverte* m_droite = nullptr;
    struct Donnees;
    std::unique_ptr<Donnees> m_donnees;
};
