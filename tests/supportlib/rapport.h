/*
 * Provides, for the support diagnostic's report tests, a machine whose system, workspace,
 * accessibility, screen and Audio Unit catalogue answers are public fields a test can assign
 * directly. The constructor registers those objects through the m_scope member, then registers the
 * running application's identity in a second scope that application() can replace. Static helpers
 * write application bundles, NKS presets, disk instruments and the step log into the temporary
 * home, and remplir() calls them in turn. A test builds one MachineRapport, optionally calls
 * remplir(), then runs the code under test.
 */
#pragma once

// A made-up machine for the support diagnostic (header only): a temporary home,
// fixed bundle values and clock, a system that describes itself, the two
// permissions, the Logic copies and the running one, the component folders, the
// NKS presets and the Audio Units that play them, the disk index and the step log.
// At first the machine holds nothing; remplir() gives it the golden report's
// contents.

#include "automation/logicactif.h"
#include "disks/disques.h"
#include "disks/listes.h"
#include "platform/defaults.h"
#include "library/instrumentdisque.h"
#include "platform/localisation.h"
#include "platform/plist.h"
#include "platform/registry.h"
#include "platform/roots.h"
#include "platform/services.h"
#include "platform/systeminfo.h"
#include "support/guards.h"
#include "support/nksfixtures.h"
#include "support/temphome.h"
#include "supportlib/faux.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace tt::test {

// Runs the main thread's events until done() holds (at most 60 s of real time).
inline bool attendreQue(const std::function<bool()>& done)
{
    QElapsedTimer minuteur;
    minuteur.start();
    while (!done()) {
        // The limit is measured in real time, not on the virtual clock, so a done() that never
        // holds ends the wait with false after a minute instead of hanging the test.
        if (minuteur.elapsed() > 60000)
            return false;
        // The 20 ms bound makes the loop go back to done() regularly, even when no event arrives.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Every ISystemInfo answer is read from a public field, so a test changes what the system reports
// by assigning that field. memoire starts at 0 and langues starts empty until remplir() sets them.
class SystemeFaux final : public ISystemInfo {
public:
    QString nomMachine = QStringLiteral("arm64");
    int coeurs = 10;
    quint64 memoire = 0;
    QString version = QStringLiteral("Version 15.2 (Build 24C101)");
    QStringList langues;
    QString processus = QStringLiteral("tesmora-processus");
    QString machine() override { return nomMachine; }
    int processorCount() override { return coeurs; }
    quint64 physicalMemory() override { return memoire; }
    QString operatingSystemVersion() override { return version; }
    QStringList preferredLanguages() override { return langues; }
    QString processName() override { return processus; }
};

// The workspace: what it opens and reveals, the installed Logic copies in the
// system's order and the running applications.
class BureauRapport final : public IWorkspace {
public:
    QStringList journal;          // "reveal <path>", "open <url>"
    QStringList logics;
    QList<RunningApplication> ouvertes;
    // Answers failure at once through the callback, so no relaunch ever takes place.
    void relaunchSelf(std::function<void(bool)> done) override { done(false); }
    bool openUrl(const QUrl& url) override
    {
        journal << QStringLiteral("open ") + QString::fromUtf8(url.toEncoded());
        return true;
    }
    bool reveal(const QString& path) override
    {
        journal << QStringLiteral("reveal ") + path;
        return true;
    }
    QStringList applicationsWithBundleIdentifier(const QString& id) override
    {
        // Only the Logic bundle identifier has copies, returned in the order they were appended to
        // logics.
        return id == LogicActif::kBundleId ? logics : QStringList();
    }
    QList<RunningApplication> runningApplications(const QString& id) override
    {
        QList<RunningApplication> out;
        // An empty identifier matches every running application; otherwise only an exact bundle
        // identifier matches.
        for (const RunningApplication& a : std::as_const(ouvertes))
            if (id.isEmpty() || a.bundleIdentifier == id)
                out << a;
        return out;
    }
};

class CatalogueFaux final : public IAudioUnitCatalog {
public:
    QList<AudioComponentInfo> composants;
    QList<AudioComponentInfo> components(const QString& type) override
    {
        QList<AudioComponentInfo> out;
        for (const AudioComponentInfo& c : std::as_const(composants))
            if (type.isEmpty() || c.type == type)
                out << c;
        return out;
    }
};

// The language and region the report's date is written for, for the life of the
// object.
class LocaleFixe {
public:
    // m_avant keeps the default locale from before the change, and the destructor puts it back, so
    // the change lasts exactly the object's lifetime. Copying is deleted so that two objects
    // cannot both restore the same saved locale.
    explicit LocaleFixe(const QLocale& locale) : m_avant(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleFixe() { QLocale::setDefault(m_avant); }
    LocaleFixe(const LocaleFixe&) = delete;
    LocaleFixe& operator=(const LocaleFixe&) = delete;

private:
    QLocale m_avant;
};

class MachineRapport {
public:
    // Wednesday 16 December 2026, 14:03:07 at UTC+1.
    static QDateTime moment() { return QDateTime(QDate(2026, 12, 16), QTime(14, 3, 7), QTimeZone(3600)); }

    // Members are built in declaration order, so home and the fixtures already exist when the body
    // registers them and calls application(), which creates a folder on disk.
    explicit MachineRapport(const QDateTime& maintenant = moment()) : temps(maintenant)
    {
        m_scope.install<ISystemInfo>(systeme);
        m_scope.install<IWorkspace>(bureau);
        m_scope.install<IAccessibility>(accessibilite);
        m_scope.install<IScreen>(ecran);
        m_scope.install<IAudioUnitCatalog>(catalogue);
        // Every machine starts with the default application identity; a test may call
        // application() again to replace it.
        application(information());
    }

    // The running application's bundle and its information.
    static QVariantMap information()
    {
        return QVariantMap{
            {QStringLiteral("CFBundleName"), QStringLiteral("TesmoraTemplate")},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1.0")},
            {QStringLiteral("CFBundleVersion"), QStringLiteral("210")},
            {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.brenvale.tesmoratemplate")},
        };
    }
    // Creates the bundle folder so that path checks find it on disk, then records identifiant,
    // that path and info as the current ApplicationIdentity.
    void application(const QVariantMap& info, const QString& identifiant = QStringLiteral("com.brenvale.tesmoratemplate"))
    {
        const QString chemin = applicationsPath(QStringLiteral("TesmoraTemplate.app"));
        QDir().mkpath(chemin);
        // The previous identity scope is destroyed before the new one is created and set.
        m_identite.reset();
        m_identite.emplace();
        m_identite->set(ApplicationIdentity{identifiant, chemin, info});
    }

    // An application bundle with this version (none: no information file).
    static QString bundle(const QString& chemin, const std::optional<QString>& version, const QString& identifiant = {})
    {
        QDir().mkpath(joinPath(chemin, QStringLiteral("Contents")));
        QVariantMap info;
        if (!identifiant.isEmpty())
            info.insert(QStringLiteral("CFBundleIdentifier"), identifiant);
        if (version)
            info.insert(QStringLiteral("CFBundleShortVersionString"), *version);
        // With neither an identifier nor a version, only the Contents folder exists and no
        // Info.plist is written. The second user component in remplir() is built this way.
        if (!info.isEmpty())
            Plist::writeFile(joinPath(chemin, QStringLiteral("Contents/Info.plist")), info, Plist::Format::Xml);
        return chemin;
    }

    // System components live under the Library root and user components under the home, so tests
    // can tell the two folders apart.
    static QString composantsSysteme() { return libraryPath(QStringLiteral("Audio/Plug-Ins/Components")); }
    static QString composantsUtilisateur() { return homePath(QStringLiteral("Library/Audio/Plug-Ins/Components")); }

    // A running Logic with this bundle (empty: none known).
    void logicOuvert(const QString& chemin)
    {
        RunningApplication a;
        // Each call appends one more running entry with the same pid, marked active.
        a.pid = 4242;
        a.bundleIdentifier = LogicActif::kBundleId;
        a.bundlePath = chemin;
        a.name = QStringLiteral("Logic Pro");
        a.active = true;
        bureau.ouvertes << a;
    }

    // An NKS preset under "Library/Application Support" (where the detection looks).
    static QString preset(const QString& relatif, const QString& editeur, const QString& banque, const QString& nom,
                          quint32 magic, bool lisible)
    {
        // Parent folders are created first so the file can be opened. If opening fails, nothing is
        // written but the path is still returned.
        const QString chemin = libraryPath(QStringLiteral("Application Support/") + relatif);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly))
            f.write(nks::preset(nks::nisi(editeur, banque, QString(), nom), nks::plidMagic(magic),
                                lisible ? nks::etatVC2() : QByteArrayLiteral("XXXX-not-a-known-state")));
        return chemin;
    }

    static InstrumentDisque instrument(const QString& editeur, const QString& lecteur, const QString& banque, const QString& nom)
    {
        // The path is Sons/<editeur>/<banque>/<nom>.nki under Volumes. The last two
        // InstrumentDisque fields are left empty and false, and nothing is written to disk.
        const QString chemin = volumesPath(QStringLiteral("Sons/") + editeur + u'/' + banque + u'/' + nom + QStringLiteral(".nki"));
        return InstrumentDisque{chemin, lecteur, editeur, banque, nom, {}, false};
    }

    // The step log of the diagnostic folder, with these bytes.
    QString journal(const QByteArray& octets) const
    {
        // TempHome::write takes paths relative to its base, where home/ is the home folder, which
        // is why cheminJournal() drops that prefix when calling homePath.
        return home.write(QStringLiteral("home/Library/Logs/TesmoraPatch-diagnostic/etapes.txt"), octets);
    }
    static QString cheminJournal() { return homePath(QStringLiteral("Library/Logs/TesmoraPatch-diagnostic/etapes.txt")); }

    // The golden machine.
    void remplir()
    {
        systeme.memoire = 17179869184ULL + 123456789ULL;   // 16 GiB and a little more
        systeme.langues = {QStringLiteral("fr-FR"), QStringLiteral("en-US"), QStringLiteral("es-ES"), QStringLiteral("de-DE")};
        // The report's own texts follow vkLang, set here to French, while the system's preferred
        // languages also list fr-FR first.
        Defaults::setValue(QStringLiteral("vkLang"), QStringLiteral("fr"));
        // Accessibility is granted and screen capture is not, so the two permission rows differ.
        accessibilite.confiance = true;
        ecran.permis = false;

        // Two copies, the newer first in logics; the older one sits in a subfolder of
        // Applications.
        bureau.logics << bundle(applicationsPath(QStringLiteral("Logic Pro.app")), QStringLiteral("12.0.1"), LogicActif::kBundleId);
        bureau.logics << bundle(applicationsPath(QStringLiteral("Anciens/Logic Pro X.app")), QStringLiteral("10.7.9"),
                                LogicActif::kBundleId);
        // Only the 12.0.1 copy is running.
        logicOuvert(applicationsPath(QStringLiteral("Logic Pro.app")));

        const QString sys = composantsSysteme();
        // Five system bundles, each with a readable version.
        bundle(joinPath(sys, QStringLiteral("Vital.component")), QStringLiteral("1.5.5"));
        bundle(joinPath(sys, QStringLiteral("Kontakt 8.component")), QStringLiteral("8.2.0"));
        bundle(joinPath(sys, QStringLiteral("Tessa VI Strings.component")), QStringLiteral("2.0"));
        bundle(joinPath(sys, QStringLiteral("Kontakt Play.component")), QStringLiteral("1.0"));
        bundle(joinPath(sys, QStringLiteral("labs.component")), QStringLiteral("1.4"));
        // A plain file, not a bundle, whose name nonetheless contains Kontakt.
        home.write(QStringLiteral("Library/Audio/Plug-Ins/Components/Kontakt notes.txt"), "x");
        const QString util = composantsUtilisateur();
        // The user folder holds a bundle with the same name as a system one but an older version,
        // plus a bundle with no Info.plist.
        bundle(joinPath(util, QStringLiteral("Kontakt 8.component")), QStringLiteral("8.1.0"));
        bundle(joinPath(util, QStringLiteral("SINE Player.component")), std::nullopt);

        // One instrument Audio Unit with subtype "Alfa". Two presets point at it through
        // nks::code("Alfa"), one readable and one not; the third uses magic 255 instead.
        catalogue.composants << AudioComponentInfo{audiounit::MusicDevice, QStringLiteral("Alfa"), QStringLiteral("Mkr1"),
                                                   QStringLiteral("Alpha Synth"), QStringLiteral("Acme"), 0, {}};
        preset(QStringLiteral("Acme/Alpha/Brillant.nksf"), QStringLiteral("Acme"), QStringLiteral("Alpha"), QStringLiteral("Brillant"),
               nks::code("Alfa"), true);
        preset(QStringLiteral("Acme/Alpha/Aube.nksf"), QStringLiteral("Acme"), QStringLiteral("Alpha"), QStringLiteral("Aube"),
               nks::code("Alfa"), false);
        preset(QStringLiteral("Zeta/Zed/Zinc.nksf"), QStringLiteral("Zeta"), QStringLiteral("Zed"), QStringLiteral("Zinc"), 255, true);

        // Seventeen instruments: six in Banque 1 to Banque 6, a second sound in Banque 3, seven
        // banks of one publisher in unsorted order, then three more.
        QList<InstrumentDisque> disques;
        for (int i = 1; i <= 6; ++i)
            disques << instrument(QStringLiteral("Orchestral Tools"), QStringLiteral("Kontakt"), QStringLiteral("Banque %1").arg(i),
                                  QStringLiteral("Son %1").arg(i));
        disques << instrument(QStringLiteral("Orchestral Tools"), QStringLiteral("Kontakt"), QStringLiteral("Banque 3"),
                              QStringLiteral("Son bis"));
        for (const QString& b : {QStringLiteral("Gamma"), QStringLiteral("Alpha"), QStringLiteral("Eta"), QStringLiteral("Beta"),
                                 QStringLiteral("Zeta"), QStringLiteral("Delta"), QStringLiteral("Epsilon")})
            disques << instrument(QStringLiteral("Spitfire Audio"), QStringLiteral("Spitfire"), b, QStringLiteral("Cordes"));
        disques << instrument(QStringLiteral("UJAM"), QStringLiteral("Kontakt"), QStringLiteral("Virtual Bassist"),
                              QStringLiteral("Rowdy"));
        disques << instrument(QStringLiteral("UJAM"), QStringLiteral("Kontakt"), QStringLiteral("Virtual Drummer"),
                              QStringLiteral("Solid"));
        disques << instrument(QStringLiteral("audio imperia"), QStringLiteral("Kontakt"), QStringLiteral("Nucleus"),
                              QStringLiteral("Tutti"));
        Disques::enregistrer(disques);

        QByteArray lignes;
        // Fifty lines with the minute padded to two digits. For example, i = 7 gives "[14:07:00]
        // étape 7\n" and i = 50 gives "[14:50:00] étape 50\n". The text is UTF-8 because of the é.
        for (int i = 1; i <= 50; ++i)
            lignes += QStringLiteral("[14:%1:00] étape %2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
        journal(lignes);
    }

    // The ten lines the main window passes.
    static QStringList infos()
    {
        // Lines run from "Ligne d’état 1 : valeur" to "Ligne d’état 10 : valeur", with a
        // typographic apostrophe.
        QStringList out;
        for (int i = 1; i <= 10; ++i)
            out << QStringLiteral("Ligne d’état %1 : valeur").arg(i);
        return out;
    }

    // home is declared first, so it is built before, and destroyed after, every member that writes
    // under it.
    TempHome home;
    VirtualTime temps;
    SystemeFaux systeme;
    BureauRapport bureau;
    AccessibiliteFausse accessibilite;
    EcranFaux ecran;
    CatalogueFaux catalogue;
    // The French default locale holds for the machine's whole life and is restored when the
    // machine is destroyed.
    LocaleFixe locale{QLocale(QLocale::French, QLocale::France)};

private:
    // m_scope holds the five service registrations; m_identite holds the application identity that
    // application() replaces.
    ScopedServices m_scope;
    std::optional<ScopedServices> m_identite;
};

} // namespace tt::test
