#pragma once

// The page of one vendor (or user folder): on the left its logo over its banks,
// on the right the open bank (the state's banque) with its creation button and
// its patch list, or "Choisissez une banque.". A bank row's context menu reveals,
// creates, renames or restores the bank (ui/view/menubanque.h). The page keeps no
// state: the open bank is the state's.

#include <QWidget>

class BanqueOuverte;
class BoutonGenerer;
class ColonneLignes;
class Etat;
class ListePatches;
class Logo;
class QLabel;

class DetailEditeur final : public QWidget {
    Q_OBJECT

public:
    DetailEditeur(Etat& etat, const QString& editeur, QWidget* parent = nullptr);

    const QString& editeur() const { return m_editeur; }
    Logo* logo() const { return m_logo; }
    ColonneLignes* banques() const { return m_banques; }
    BoutonGenerer* boutonGenerer() const;
    ListePatches* liste() const;
    QLabel* choisir() const;
    // Whether the open bank shows (else the placeholder).
    bool banqueOuverte() const;
    // The context menu of a bank row.
    QMenu* menuBanque(int ligne);

private:
    void actualiserBanques();
    void actualiserOuverte();

    Etat& m_etat;
    QString m_editeur;
    Logo* m_logo = nullptr;
    ColonneLignes* m_banques = nullptr;
    BanqueOuverte* m_droite = nullptr;
};
