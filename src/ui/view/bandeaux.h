#pragma once

// The two banners of the library column: the patch banner (instruments with a
// patch are made in a moment) and the library banner (how to make patches), the
// latter with its check box "Montrer aussi les instruments qui ont déjà un patch".

#include <QWidget>

class Bandeau;
class Etat;
class QCheckBox;

namespace Bandeaux {
// The patch banner, key "patches".
Bandeau* patches(QWidget* parent);
} // namespace Bandeaux

// The library banner, key "libraries-creation-15b", and its check box under it.
class BandeauLibraries final : public QWidget {
    Q_OBJECT

public:
    explicit BandeauLibraries(Etat& etat, QWidget* parent = nullptr);

    Bandeau* bandeau() const { return m_bandeau; }
    QCheckBox* caseACocher() const { return m_case; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Etat& m_etat;
    Bandeau* m_bandeau = nullptr;
    QCheckBox* m_case = nullptr;
};
