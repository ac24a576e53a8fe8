/*
 * Builds the help window and a page view that reads only from the help folder. NavigateurAide
 * sends both link clicks (suivre()) and every page, image or style sheet Qt asks for
 * (loadResource()) through fichierAide(), so a URL that does not resolve to an existing file
 * inside AideVK::dossier() yields nothing. AideVK::montrer() makes the FenetreAide once, centres
 * it on the primary screen and keeps it in the Fenetre holder from shared(), whose destructor
 * deletes it.
 */
#include "support/view/fenetreaide.h"

#include "support/aide.h"
#include "support/view/assistant.h"

#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

AideBarre::AideBarre(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aide-barre"));
    setFixedHeight(kHauteur);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* rangee = new QHBoxLayout(this);
    rangee->setSpacing(10);
    rangee->setContentsMargins(14, 8, 14, 8);
    m_verifier = new QPushButton(AideVK::titreVerifier(), this);
    m_support = new QPushButton(AideVK::titreSupport(), this);
    m_faq = new QPushButton(AideVK::titreFAQ(), this);
    // Auto-default off on all three, so Return in the page presses none of them.
    for (QPushButton* bouton : {m_verifier, m_support, m_faq})
        bouton->setAutoDefault(false);
    rangee->addWidget(m_verifier, 0, Qt::AlignVCenter);
    rangee->addWidget(m_support, 0, Qt::AlignVCenter);
    rangee->addStretch(1);
    rangee->addWidget(m_faq, 0, Qt::AlignVCenter);
    connect(m_verifier, &QPushButton::clicked, this, [] { Assistant::montrer(); });
    connect(m_support, &QPushButton::clicked, this, [] { AideVK::ecrireSupport(); });
    connect(m_faq, &QPushButton::clicked, this, [] { AideVK::ouvrirFAQ(); });
}

NavigateurAide::NavigateurAide(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("aide-page"));
    // With both off QTextBrowser never navigates by itself; every click arrives at suivre()
    // through anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The pages are written as documents on white, as a browser shows them,
    // whatever the program's theme.
    QPalette papier = palette();
    // All three colour groups are set so the page keeps black on white when the window is inactive
    // or disabled.
    for (const QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        papier.setColor(groupe, QPalette::Base, Qt::white);
        papier.setColor(groupe, QPalette::Text, Qt::black);
        papier.setColor(groupe, QPalette::Link, QColor(0x1a, 0x5f, 0xb4));
    }
    setPalette(papier);
    connect(this, &QTextBrowser::anchorClicked, this, &NavigateurAide::suivre);
}

std::optional<QString> NavigateurAide::fichierAide(const QUrl& lien) const
{
    // A relative link is taken from the current page's place: "images/a.png" on a page in the help
    // folder's "fr" folder resolves to that folder's "images/a.png". Before any page is loaded the
    // link is used as it is.
    const QUrl resolu = source().isEmpty() ? lien : source().resolved(lien);
    if (!resolu.isLocalFile())
        return std::nullopt;
    const QString chemin = resolu.toLocalFile();
    // The path must be an existing regular file and lie inside the help folder as tt::isInside
    // judges it, so folders and links leading outside are refused.
    if (!QFileInfo(chemin).isFile() || !tt::isInside(chemin, AideVK::dossier()))
        return std::nullopt;
    return chemin;
}

void NavigateurAide::suivre(const QUrl& lien)
{
    // The scheme is compared lower-cased, so "HTTPS:" is handled like "https:".
    const QString schema = lien.scheme().toLower();
    if (schema == u"http" || schema == u"https" || schema == u"mailto") {
        tt::workspace().openUrl(lien);
        return;
    }
    // Any other named scheme is dropped here; relative links (no scheme) and file links go on.
    if (!schema.isEmpty() && schema != u"file")
        return;
    // A bare "#part" link scrolls within the current page without reloading it.
    if (lien.path().isEmpty() && lien.hasFragment()) {
        // A place in the page itself.
        scrollToAnchor(lien.fragment());
        return;
    }
    if (const std::optional<QString> fichier = fichierAide(lien)) {
        QUrl cible = QUrl::fromLocalFile(*fichier);
        // The fragment is carried over so the new page opens at its anchor.
        cible.setFragment(lien.fragment());
        setSource(cible);
    }
}

QVariant NavigateurAide::loadResource(int type, const QUrl& name)
{
    // Every kind of resource is answered the same way, with the file's raw bytes.
    Q_UNUSED(type);
    const std::optional<QString> fichier = fichierAide(name);
    // An empty QVariant for a refused or unreadable file.
    if (!fichier)
        return {};
    QFile f(*fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

FenetreAide::FenetreAide(const QString& page)
{
    setObjectName(QStringLiteral("fenetre-aide"));
    setWindowFlags(Qt::Window);
    setWindowTitle(AideVK::titre());
    // Closing only hides the window, so the holder's QPointer keeps the same window for the next
    // montrer().
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new AideBarre(this);
    m_navigateur = new NavigateurAide(this);
    colonne->addWidget(m_barre);
    colonne->addWidget(m_navigateur, 1);
    m_navigateur->setSource(QUrl::fromLocalFile(page), QTextDocument::HtmlResource);
    resize(kLargeur, kHauteur);
}

namespace AideVK {

Fenetre::~Fenetre()
{
    // If the window was already destroyed the QPointer is null and the delete does nothing.
    delete fenetre.data();
}

Fenetre& Fenetre::shared()
{
    if (Fenetre* installee = tt::registry().peek<Fenetre>())
        return *installee;
    // The process's own lives as long as the process (its window with it).
    static Fenetre* const propre = new Fenetre;
    return *propre;
}

void montrer()
{
    const std::optional<QString> chemin = page();
    if (!chemin) {
        ouvrirFAQ();
        return;
    }
    Fenetre& f = Fenetre::shared();
    // A null pointer means no window was made yet or it was destroyed; an existing one is reused
    // as it is, without reloading its page.
    if (!f.fenetre) {
        auto* nouvelle = new FenetreAide(*chemin);
        if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
            const QRect zone = ecran->availableGeometry();
            // The window's top-left is the centre of the available area less half its size, that
            // is less (430, 380).
            nouvelle->move(zone.center() - QPoint(FenetreAide::kLargeur / 2, FenetreAide::kHauteur / 2));
        }
        f.fenetre = nouvelle;
    }
    f.fenetre->show();
    f.fenetre->raise();
    f.fenetre->activateWindow();
}

FenetreAide* fenetre()
{
    return Fenetre::shared().fenetre;
}

} // namespace AideVK
