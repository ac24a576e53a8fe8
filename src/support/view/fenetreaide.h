#pragma once

// The help window: the help bar across the top and, under it, the help page of
// this edition and language (support/aide.h), shown as a local file with its
// images and style sheets read from the help folder.
//
// AideVK::montrer() opens the maker's FAQ page in the browser when there is no
// page. Otherwise it makes the window the first time (860 × 760, resizable; closing
// only hides it) and brings it forward; a window made before is shown again as it
// was: the page is not reloaded and keeps the language it was made in.
//
// A link in a page: another file of the help folder loads in the window; an http,
// https or mailto link opens in the user's browser or mail program and the window
// keeps its page; anything else is ignored. Nothing is read from the network or
// from outside the help folder.
//
// The window in force is kept by the AideVK::Fenetre installed in the registry
// (the wiring, each test), else by the process's own. Main thread only.

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class QPushButton;

// The help bar: "Check my setup" and "Write to support" at the left, the FAQ at
// the right, 40 high, its titles in the interface language as it is made.
class AideBarre final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHauteur = 40;

    explicit AideBarre(QWidget* parent = nullptr);

    QPushButton* boutonVerifier() const { return m_verifier; }
    QPushButton* boutonSupport() const { return m_support; }
    QPushButton* boutonFAQ() const { return m_faq; }

private:
    QPushButton* m_verifier = nullptr;
    QPushButton* m_support = nullptr;
    QPushButton* m_faq = nullptr;
};

// The page view: local files of the help folder only, links handled as above.
class NavigateurAide final : public QTextBrowser {
    Q_OBJECT

public:
    explicit NavigateurAide(QWidget* parent = nullptr);

    // What a click on this link does (a link relative to the page is taken from
    // the page's place).
    void suivre(const QUrl& lien);

    // A page, image or style sheet: the file's bytes when it lies inside the help
    // folder, nothing otherwise.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // The local file of a link when it lies inside the help folder.
    std::optional<QString> fichierAide(const QUrl& lien) const;
};

class FenetreAide final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLargeur = 860;
    static constexpr int kHauteur = 760;

    // A window showing this page.
    explicit FenetreAide(const QString& page);

    AideBarre* barre() const { return m_barre; }
    NavigateurAide* navigateur() const { return m_navigateur; }

private:
    AideBarre* m_barre = nullptr;
    NavigateurAide* m_navigateur = nullptr;
};

namespace AideVK {

// Keeps the help window for as long as it lives (the window goes with it).
class Fenetre {
public:
    Fenetre() = default;
    ~Fenetre();
    Fenetre(const Fenetre&) = delete;
    Fenetre& operator=(const Fenetre&) = delete;

    // The one in force.
    static Fenetre& shared();

    QPointer<FenetreAide> fenetre;
};

// Shows the help window, or the FAQ page in the browser when there is no page.
void montrer();
// The help window; none until montrer() found a page.
FenetreAide* fenetre();

} // namespace AideVK
