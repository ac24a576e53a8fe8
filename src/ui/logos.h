#pragma once

// The store of vendor logos, keyed by vendor name (a patch's vendor, a user folder).
//
// Lookup: the user's logo folder ("Logos" in the app's data folder), then the
// logos the application carries (resources "logos"), then the downloaded ones
// ("Logos/_auto"); in each, the name as it is, then without its blanks; for each,
// the extensions png, jpg, jpeg, pdf, tiff, svg in that order. The first file that
// loads as an image wins and is kept in memory; a name that finds none is
// remembered as absent. Neither memory is cleared while the process lives, except
// for one name when a download for it succeeds: a file dropped into a folder for a
// name already looked up is seen after the next successful download, or at the
// next launch.
//
// Vendor names come from disks and from what users type: a name holding "/", ".."
// or a NUL, or the name ".", has no logo, and every file looked up or written must
// lie inside its folder once links are resolved.
//
// Downloads: completer() fetches, in concurrent tasks (one per vendor), the logos
// of the well-known vendors (sites()) that have none; each tries the vendor's own
// touch icon, with and without "www.", then two public icon services, and keeps the
// widest image (48 pixels at least; 160 or more ends the search), written as PNG
// into "_auto". The services' hosts are user defaults ("logosServiceFavicons",
// "logosServiceIcones"); "logosSites" adds or replaces vendor domains (an empty
// domain removes one). Every request goes through the platform's HTTP client.
//
// The lookups, the memory, version and enCours belong to the main thread; the
// tasks hand their results to it. version grows by one for each logo saved, so
// that views redraw. One completion at a time: a call made while one runs is
// dropped.

#include "ui/services.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace tt {
class CancelToken;
class IHttpClient;
} // namespace tt

class Logos final : public QObject, public tt::ILogos {
    Q_OBJECT

public:
    // The store the views read: the one installed in the registry, else one of the
    // process's own.
    static Logos& partage();

    explicit Logos(QObject* parent = nullptr);
    ~Logos() override;

    // ---- Where logos are ----------------------------------------------------------
    // The user's folder ("Logos" in the app's data folder; also ILogos::dossier()).
    static QString cheminDossier();
    // The downloaded logos ("_auto" in the user's folder).
    static QString dossierAuto();
    // The logos the application carries (resources "logos").
    static QString dossierApplication();
    // The extensions tried, in order.
    static const QStringList& extensions();
    // The groups that are not vendors: "Divers", "Autres", "Modèles".
    static const QSet<QString>& sansLogo();

    // Whether a vendor name may name a logo file.
    static bool nomSur(const QString& nom);
    // The file names a vendor's logo may have, without extension: the name, then the
    // name without blanks, each once and only when safe.
    static QStringList nomsFichier(const QString& editeur);
    // The file nom.extension of the folder, when it lies inside the folder.
    static std::optional<QString> chemin(const QString& dossier, const QString& nom, const QString& extension);

    // ---- Lookups (main thread) ------------------------------------------------------
    // The vendor's logo; a null image when it has none.
    QImage image(const QString& editeur);
    int version() const { return m_version; }
    bool enCours() const { return m_enCours; }

    // ---- Downloads ------------------------------------------------------------------
    // The vendors whose logos may be fetched, with their web domains.
    static const QMap<QString, QString>& sitesParDefaut();
    // The same, with the user default "logosSites" laid over.
    static QMap<QString, QString> sites();
    // The addresses tried for a domain, in order (those that do not parse left out).
    static QList<QUrl> candidats(const QString& domaine);

    static constexpr int kLargeurMin = 48;
    static constexpr int kLargeurSuffisante = 160;
    static constexpr std::chrono::seconds kDelai{6};
    static constexpr qint64 kTailleMax = 4 * 1024 * 1024;
    static const QByteArray& agent();

    // The width of the widest picture a body holds (0 when it is not an image); that
    // picture (the first of that width) goes to image when given.
    static int largeur(const QByteArray& corps, QImage* image = nullptr);
    // Tries the addresses in order and answers the widest acceptable picture.
    static std::optional<QImage> meilleur(const QList<QUrl>& adresses, tt::IHttpClient& client,
                                          const tt::CancelToken* arret = nullptr);
    // Fetches one vendor's logo from its domain and writes it into dossierAuto();
    // true when a file was written. Any thread.
    static bool telecharger(const QString& editeur, const QString& domaine, tt::IHttpClient& client,
                            const tt::CancelToken* arret = nullptr);

    // ILogos: fetches the missing logos of these vendors (all of them with forcer).
    void completer(const QStringList& editeurs, bool forcer) override;
    QString dossier() const override { return cheminDossier(); }

    // ---- Initials -------------------------------------------------------------------
    // The first character of each of the first two words, upper-cased; the first
    // character of the name when it has no letter or digit.
    static QString initiales(const QString& editeur);

Q_SIGNALS:
    void versionChanged();
    void enCoursChanged();

private:
    void reussi(const QString& editeur);
    void tacheFinie();

    QHash<QString, QImage> m_cache;
    QSet<QString> m_absents;
    int m_version = 0;
    bool m_enCours = false;
    int m_restantes = 0;
    // The download tasks and their stop; waited for on destruction.
    struct Taches;
    std::unique_ptr<Taches> m_taches;
};
