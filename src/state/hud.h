#pragma once

// The automation overlay: while a run drives another application, a small panel in
// the middle of the main screen asks the user to keep their hands off the mouse
// and the keyboard; a second panel, above it, shows one instruction when a run
// needs the user to do something. Both stay above every window, never take the
// keyboard focus and let clicks through. Showing and hiding the overlay also tells
// the sibling application, through a distributed notification ("debut", "fin").
//
// This is the overlay's logic. The panels themselves are views (state/view/
// panneauhud.h) made through IFabriquePanneaux, installed in the registry by the
// executable; without one, panels are made and hidden without being drawn.
//
// Main thread only.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

// What a panel shows.
struct ContenuPanneau {
    enum class Genre {
        Travail,  // the overlay: a raised hand, a title and a line below it
        Consigne, // an instruction: two windows and one line
    };

    Genre genre = Genre::Travail;
    QString titre;
    QString sousTitre; // Travail only

    friend bool operator==(const ContenuPanneau&, const ContenuPanneau&) = default;
};

// One panel on screen; destroying it orders it out.
class IPanneau {
public:
    virtual ~IPanneau() = default;
};

// Makes and shows panels (the overlay's views).
class IFabriquePanneaux {
public:
    virtual ~IFabriquePanneaux() = default;
    // A panel showing the content, already in front and placed (Hud::origine).
    virtual std::unique_ptr<IPanneau> montrer(const ContenuPanneau& contenu) = 0;
};

class Hud {
public:
    // The distributed notification's name and its two objects.
    static inline const QString kNotification = QStringLiteral("com.brenvale.tesmora.automation");
    static inline const QString kDebut = QStringLiteral("debut");
    static inline const QString kFin = QStringLiteral("fin");

    // Space between the middle of the screen and the instruction panel's lower edge.
    static constexpr double kEcartConsigne = 90;

    Hud();
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // The one overlay of the process (tests install their own in the registry).
    static Hud& shared();

    // Posts "debut" and shows the overlay panel (a panel already shown is replaced).
    void montrer();
    // Hides the overlay panel, posting "fin" when it was shown, and the instruction.
    void cacher();
    // Replaces the instruction by one showing texte (already translated); none only
    // removes the current instruction.
    void consigne(const std::optional<QString>& texte);

    bool panneauMontre() const { return m_panel != nullptr; }
    // The instruction shown, if any.
    const std::optional<QString>& consigneMontree() const { return m_texteConsigne; }

    // What each panel shows, in the interface language of the moment.
    static ContenuPanneau contenuTravail();
    static ContenuPanneau contenuConsigne(const QString& texte);

    // Where a panel of that size goes, top-left corner in screen coordinates that
    // grow downwards, on the visible part of the main screen: the overlay centred;
    // an instruction centred across, its lower edge kEcartConsigne above the middle.
    static QPointF origine(ContenuPanneau::Genre genre, const QRectF& ecranVisible, const QSizeF& taille);

private:
    std::unique_ptr<IPanneau> m_panel;
    std::unique_ptr<IPanneau> m_panneauConsigne;
    std::optional<QString> m_texteConsigne;
};
