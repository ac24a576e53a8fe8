#pragma once

// A made-up machine for the set-up checks (header only): a temporary home, the
// stand-ins of supportlib/faux.h, the installed Logic copies in the order the
// system gives them, the Kontakt components and the running application's bundle.

#include "automation/logicactif.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "support/guards.h"
#include "supportlib/faux.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tt::test {

// The machine, installed for the life of the object. At first: nothing is
// allowed, no Logic, no Kontakt, no patch, the application in Downloads.
class Machine {
public:
    Machine()
    {
        m_scope.install<IWorkspace>(bureau);
        m_scope.install<IAccessibility>(accessibilite);
        m_scope.install<IScreen>(ecran);
        placerApplication(home.home(QStringLiteral("Downloads/TesmoraTemplate.app")));
    }

    // The running application's bundle (created as a folder unless it is a link
    // already made there).
    void placerApplication(const QString& chemin, const QString& identifiant = QStringLiteral("com.brenvale.tesmoratemplate"))
    {
        if (!QFileInfo(chemin).isSymLink())
            QDir().mkpath(chemin);
        m_identite.emplace();
        m_identite->set(ApplicationIdentity{identifiant, chemin, {}});
    }

    // An application bundle with this version ("" for none) under Applications;
    // answers its path.
    QString bundle(const QString& nom, const std::optional<QString>& version, const QString& identifiant) const
    {
        const QString chemin = applicationsPath(nom);
        QDir().mkpath(joinPath(chemin, QStringLiteral("Contents")));
        QVariantMap info{{QStringLiteral("CFBundleIdentifier"), identifiant}};
        if (version)
            info.insert(QStringLiteral("CFBundleShortVersionString"), *version);
        Plist::writeFile(joinPath(chemin, QStringLiteral("Contents/Info.plist")), info, Plist::Format::Xml);
        return chemin;
    }

    // A Logic copy; none as the version gives a bundle whose version cannot be read.
    void ajouterLogic(const QString& nom, const std::optional<QString>& version)
    {
        bureau.logics << bundle(nom, version, LogicActif::kBundleId);
    }

    // A Kontakt component in the system's Audio Unit folder.
    QString composant(const QString& nom, const std::optional<QString>& version = std::nullopt) const
    {
        const QString chemin = libraryPath(QStringLiteral("Audio/Plug-Ins/Components/") + nom);
        QDir().mkpath(joinPath(chemin, QStringLiteral("Contents")));
        if (version)
            Plist::writeFile(joinPath(chemin, QStringLiteral("Contents/Info.plist")),
                             QVariantMap{{QStringLiteral("CFBundleShortVersionString"), *version}}, Plist::Format::Xml);
        return chemin;
    }

    // Everything a check can ask for: the application in Applications, both
    // permissions, Logic 12, Kontakt 8 that answered once, a patch.
    void toutPret()
    {
        placerApplication(applicationsPath(QStringLiteral("TesmoraTemplate.app")));
        accessibilite.confiance = true;
        ecran.permis = true;
        ajouterLogic(QStringLiteral("Logic Pro.app"), QStringLiteral("12.0.1"));
        composant(QStringLiteral("Kontakt 8.component"), QStringLiteral("8.2.0"));
        home.write(QStringLiteral("home/Music/TesmoraTemplate/capture/reponse.txt"), "ok");
        home.write(QStringLiteral("home/Music/Audio Music Apps/Patches/Instrument/Cordes/Violons.patch/#Root.cst"), "x");
    }

    TempHome home;
    BureauEnregistreur bureau;
    AccessibiliteFausse accessibilite;
    EcranFaux ecran;

private:
    ScopedServices m_scope;
    std::optional<ScopedServices> m_identite;
};

} // namespace tt::test
