#pragma once

// Our Qt window around a hosted unit's interface: a top-level window with the
// given title, at the view's preferred size, centred on the main screen, shown
// without taking the focus, and kept (not deleted) when closed. The application
// installs FenetresUniteWidget as the windows of the hosted units.

#include "kontakt/fenetreunite.h"

#include <QWidget>

#include <memory>

namespace tt {

class FenetreUniteWidget final : public IFenetreUnite {
public:
    FenetreUniteWidget(const QString& titre, std::shared_ptr<IAudioUnitView> vue);
    ~FenetreUniteWidget() override;

    void activer() override;
    void fermer() override;

    // The window itself (for tests).
    QWidget* widget() const { return m_fenetre.get(); }

private:
    std::unique_ptr<QWidget> m_fenetre;
    std::shared_ptr<IAudioUnitView> m_vue;
    bool m_vueMontree = false;
};

class FenetresUniteWidget final : public IFenetresUnite {
public:
    std::unique_ptr<IFenetreUnite> ouvrir(const QString& titre, const std::shared_ptr<IAudioUnitView>& vue) override;
};

} // namespace tt
