/*
 * Splits the bytes of a project data file into three parts and joins them again. The prefix is
 * everything before the first "gnoS" tag, the middle is the chunk run that lire parses, and the
 * tail is everything after the point where that parse stopped. On output the three parts are
 * concatenated and the 64-bit length field at offset 16 is recomputed. Whole files are read with
 * QFile and written through the shared atomic writer.
 */
#include "project/projectdata.h"

#include "project/bilan.h"

#include "platform/jsonfile.h"

#include <QFile>

namespace ProjetDirect {

Projet lireProjet(const QByteArray& donnees)
{
    // Any position below 24 is rejected, because writing the length field back would overwrite tag
    // bytes that sit inside the header.
    const qint64 debut = premier(donnees, QByteArray(Tag::song));
    if (debut < kEnteteFichier)
        throw Erreur::illisible(QStringLiteral("gnoS"));
    Lecture lecture = lire(donnees, debut);
    Projet projet;
    projet.prefixe = donnees.first(debut);
    projet.morceaux = std::move(lecture.morceaux);
    // The tail starts at the first byte the chunk reader did not consume, so bytes after the chunk
    // run survive a save unchanged.
    projet.queue = donnees.sliced(lecture.fin);
    return projet;
}

Projet ouvrirProjet(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw ErreurFichier(ErreurFichier::Operation::lecture, chemin, fichier.errorString());
    const QByteArray donnees = fichier.readAll();
    // readAll can return partial data when a read fails, so the device error is checked after it
    // as well.
    if (fichier.error() != QFileDevice::NoError)
        throw ErreurFichier(ErreurFichier::Operation::lecture, chemin, fichier.errorString());
    return lireProjet(donnees);
}

QByteArray octetsProjet(const Projet& projet)
{
    QByteArray sortie;
    sortie.reserve(projet.prefixe.size() + tailleEcrite(projet.morceaux) + projet.queue.size());
    sortie.append(projet.prefixe);
    ecrireDans(sortie, projet.morceaux);
    sortie.append(projet.queue);
    if (sortie.size() < kEnteteFichier)
        throw Erreur::illisible(QStringLiteral("gnoS"));
    // For a 1000-byte result this writes 976, the count of bytes after the 24-byte header.
    poser64(sortie, 16, static_cast<quint64>(sortie.size() - kEnteteFichier));
    return sortie;
}

void enregistrerProjet(const Projet& projet, const QString& chemin)
{
    const QByteArray sortie = octetsProjet(projet);
    if (const tt::FileResult r = tt::writeFileAtomically(chemin, sortie); !r)
        throw ErreurFichier(ErreurFichier::Operation::ecriture, chemin, r);
}

} // namespace ProjetDirect
