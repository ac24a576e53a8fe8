#pragma once

// The vendor table and the user's vendor folders.
//
// The table maps a raw vendor name, a library folder name or a vendor name to the
// vendor (or user folder) under which the library files an instrument. It is the
// default rows below with the rows of "editeurs.json" laid over them. The user's
// folders are the names listed in "dossiers.json"; a vendor put into a folder gets
// a row from its name to the folder's.
//
// Nothing is cached: every operation reads its file again. Every operation may be
// called from any thread: those that write a file hold one lock for the whole of
// their read, change and write, so that a default table written by a load never
// replaces a row the user has just added. Both files live in the
// app's data folder (Dossiers::racine()).

#include "platform/errors.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Editeurs {

using Table = QMap<QString, QString>;

// The 29 built-in rows.
const Table& defaut();

// "editeurs.json" and "dossiers.json" in the app's data folder.
QString fichier();
QString fichierDossiers();

// The table in force: the default rows with the file's rows over them. A missing
// file is written from the defaults; a file that exists but cannot be read or
// decoded is first kept aside under a dated name, then the defaults are written.
Table table();

// The vendor to file a raw name under: at most 8 hops through the table (exact
// key first, then a key equal without regard to case or equal once cleaned up),
// then the typographic clean-up of the name where the walk stopped.
QString resoudre(const QString& nom, const Table& table);

// Writes the table to "editeurs.json" (indented, sorted keys, atomic). Returns
// false when the file could not be written.
bool ecrire(const Table& table);

// The user folders of "dossiers.json" in creation order; empty when the file is
// missing or unreadable.
QStringList dossiers();

// Adds a folder name to "dossiers.json" unless it is listed already.
void ajouterDossier(const QString& nom);

// Puts a vendor into a folder: every row pointing to the vendor now points to the
// folder, the vendor's own row points to the folder, the folder's own row goes,
// and the folder is listed.
void associer(const QString& editeur, const QString& dossier);

// Dissolves a folder: every row pointing to it goes (except a row the default
// table itself points there), and the name leaves "dossiers.json".
void dissocier(const QString& dossier);

// The raw contents of one file at one moment. A file that exists but cannot be
// read is told apart from a missing one, so that putting a snapshot back never
// deletes a file that was merely unreadable when it was taken.
struct Contenu {
    tt::ReadOutcome etat = tt::ReadOutcome::Absent;
    QByteArray octets; // when Ok

    static Contenu lire(const QString& path);
    friend bool operator==(const Contenu&, const Contenu&) = default;
};

// "editeurs.json" and "dossiers.json", in that order.
struct Instantane {
    Contenu editeurs;
    Contenu dossiers;
    friend bool operator==(const Instantane&, const Instantane&) = default;
};

// The current contents of both files.
Instantane instantane();

// Puts both files back as the snapshot holds them: bytes are written back, an
// absent file is deleted, an unreadable one is left as it is now. The data folder
// is not created.
void restaurer(const Instantane& avant);

} // namespace Editeurs
