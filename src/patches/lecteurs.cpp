/*
 * Holds the fixed data of each synth player in one table indexed by the Lecteur value; the lookups
 * below read it by index, or scan it for an identifier.
 */
#include "patches/lecteurs.h"

#include "platform/localisation.h"

#include <array>

namespace Synthes {

namespace {

struct Fiche {
    Lecteur lecteur;
    const char16_t* id;
    const char16_t* nom; // null: translated at each call
    const char16_t* editeur;
    const char16_t* ref;
};

// The rows must follow the order of the Lecteur values, since fiche() indexes by the value and
// lecteurs() returns them in row order. Arturia shares the Pigments reference.
constexpr std::array<Fiche, 11> kFiches{{
    {Lecteur::serum, u"serum", u"Serum", u"Xfer Records", u"REF SERUM"},
    {Lecteur::pigments, u"pigments", u"Pigments", u"Arturia", u"REF PIGMENTS"},
    {Lecteur::arturia, u"arturia", nullptr, u"Arturia", u"REF PIGMENTS"},
    {Lecteur::keyscape, u"keyscape", u"Keyscape", u"Spectrasonics", u"REF KEYSCAPE"},
    {Lecteur::traveler, u"traveler", u"Traveler", u"KeySolutions", u"REF TRAVELER"},
    {Lecteur::modo, u"modo", u"MODO BASS 2", u"IK Multimedia", u"REF MODO BASS"},
    {Lecteur::decent, u"decent", u"Decent Sampler", u"Decent Samples", u"REF DECENT"},
    {Lecteur::ezkeys, u"ezkeys", u"EZkeys", u"Toontrack", u"REF EZKEYS"},
    {Lecteur::ezdrummer, u"ezdrummer", u"EZdrummer", u"Toontrack", u"REF EZDRUMMER"},
    {Lecteur::engine, u"engine", u"Engine Player", u"Best Service", u"REF ENGINE PLAYER"},
    {Lecteur::glass, u"glass", u"Glass Strings", u"Crow Hill", u"REF GLASS STRINGS"},
}};

const Fiche& fiche(Lecteur lecteur)
{
    return kFiches[static_cast<size_t>(lecteur)];
}

} // namespace

const QList<Lecteur>& lecteurs()
{
    static const QList<Lecteur> tous = [] {
        QList<Lecteur> l;
        for (const Fiche& f : kFiches)
            l.append(f.lecteur);
        return l;
    }();
    return tous;
}

QString id(Lecteur lecteur)
{
    return QString::fromUtf16(fiche(lecteur).id);
}

std::optional<Lecteur> lecteur(const QString& id)
{
    // The match is exact and case-sensitive; an unknown identifier gives nothing.
    for (const Fiche& f : kFiches)
        if (id == QStringView(f.id))
            return f.lecteur;
    return std::nullopt;
}

QString nom(Lecteur lecteur)
{
    const Fiche& f = fiche(lecteur);
    // A row without a name is translated at each call, so it follows the interface language of
    // that moment.
    return f.nom ? QString::fromUtf16(f.nom) : ::tr("Instruments Arturia");
}

QString editeur(Lecteur lecteur)
{
    return QString::fromUtf16(fiche(lecteur).editeur);
}

QString ref(Lecteur lecteur)
{
    return QString::fromUtf16(fiche(lecteur).ref);
}

} // namespace Synthes
