// Which buses the project already uses, as Logic shows them only in a strip's
// output menu, drawn as pixels: the menu is opened, searched, read from the
// screen, and its rows rebuilt from the recognised lines.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "automation/steplog.h"
#include "automation/syntheticinput.h"
#include "platform/regex.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/services.h"

#include <algorithm>
#include <limits>

using namespace tt;

namespace {

constexpr double kInfini = std::numeric_limits<double>::infinity();
// A strip is chosen this far inside the mixer and the screen, so that its menu
// opens whole around its button.
constexpr double kMarge = 80;
// The column of bus items: lines from this far left of its median edge ...
constexpr double kAvantColonne = 30;
// ... to this far right of it.
constexpr double kApresColonne = 700;
// Two lines share a row when their centres lie closer than this part of the
// smaller height.
constexpr double kMemeRangee = 0.35;
// The words Logic draws beside a bus item that name no user (automation modes,
// units, channel labels).
const QStringList kMotsIgnores{QStringLiteral("read"),  QStringLiteral("touch"),    QStringLiteral("latch"), QStringLiteral("write"),
                               QStringLiteral("off"),   QStringLiteral("trim"),     QStringLiteral("relative"),
                               QStringLiteral("db"),    QStringLiteral("c"),        QStringLiteral("l"),     QStringLiteral("r")};
// The highest bus Logic has.
constexpr int kDernierBus = 256;

QRectF infini()
{
    return QRectF(QPointF(-kInfini, -kInfini), QPointF(kInfini, kInfini));
}

// A recognised line on screen: its text, left edge, vertical centre and height.
struct Posee {
    QString texte;
    double gauche = 0;
    double centre = 0;
    double hauteur = 0;
};

struct Rangee {
    double centre = 0;
    double hauteur = 0;
    QStringList textes;
};

QString liste(QList<int> nombres)
{
    std::sort(nombres.begin(), nombres.end());
    QStringList t;
    for (int n : nombres)
        t << QString::number(n);
    return QLatin1Char('[') + t.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

ProjectOrganizer::BusMenu ProjectOrganizer::readBusMenu(const QList<Line>& lines, const QRectF& rect)
{
    static const QRegularExpression ligneBus = Regex::make(QStringLiteral("^\\s*Bus\\s*\\d"));
    static const QRegularExpression entree = Regex::make(QStringLiteral("Bus\\s*(\\d{1,3})(?:\\s*(?:\u2192|->|>)\\s*((?:(?!Bus\\s*\\d).)*))?"));
    static const QRegularExpression numero = Regex::make(QStringLiteral("Bus\\s*\\d{1,3}"));
    static const QRegularExpression mot = Regex::make(QStringLiteral("\\p{L}+"));

    QList<Posee> posees;
    QList<double> bords;
    for (const Line& l : lines) {
        Posee p;
        p.texte = l.text;
        p.gauche = rect.left() + l.box.x() * rect.width();
        p.centre = rect.top() + (1.0 - (l.box.y() + l.box.height() / 2)) * rect.height();
        p.hauteur = l.box.height() * rect.height();
        posees << p;
        if (ligneBus.match(l.text).hasMatch())
            bords << p.gauche;
    }
    BusMenu menu;
    if (bords.isEmpty())
        return menu;
    std::sort(bords.begin(), bords.end());
    const double m = bords.at(bords.size() / 2);

    QList<Posee> gardees;
    for (const Posee& p : posees)
        if (p.gauche > m - kAvantColonne && p.gauche < m + kApresColonne)
            gardees << p;
    std::stable_sort(gardees.begin(), gardees.end(), [](const Posee& a, const Posee& b) { return a.gauche < b.gauche; });

    QList<Rangee> rangees;
    for (const Posee& p : gardees) {
        Rangee* trouvee = nullptr;
        for (Rangee& r : rangees)
            if (std::abs(r.centre - p.centre) < kMemeRangee * std::min(p.hauteur, r.hauteur)) {
                trouvee = &r;
                break;
            }
        if (trouvee)
            trouvee->textes << p.texte;
        else
            rangees << Rangee{p.centre, p.hauteur, {p.texte}};
    }

    for (const Rangee& r : rangees) {
        const QString texte = r.textes.join(QLatin1Char(' '));
        QSet<int> numeros;
        for (auto it = entree.globalMatch(texte); it.hasNext();) {
            const QRegularExpressionMatch x = it.next();
            bool ok = false;
            const int n = x.captured(1).toInt(&ok);
            if (!ok)
                continue;
            numeros.insert(n);
            menu.seen.insert(n);
            if (x.capturedStart(2) >= 0) {
                const QString nom = x.captured(2).trimmed();
                if (!nom.isEmpty())
                    menu.used.insert(n, nom);
            }
        }
        if (numeros.size() != 1 || menu.used.contains(*numeros.cbegin()))
            continue;
        QString reste = texte;
        reste.remove(numero);
        bool parlant = false;
        bool lettre = false;
        for (auto it = mot.globalMatch(reste); it.hasNext();) {
            lettre = true;
            if (!kMotsIgnores.contains(it.next().captured(0).toLower()))
                parlant = true;
        }
        if (lettre && parlant)
            menu.used.insert(*numeros.cbegin(), QStringLiteral("(?) ") + reste.trimmed());
    }
    return menu;
}

std::optional<ProjectOrganizer::BusMenu> ProjectOrganizer::searchBusMenu(const QString& query)
{
    openMixer(false);
    QRectF cadreMixer = infini();
    if (!mixer.isNull())
        if (const std::optional<QRectF> f = frame(mixer))
            cadreMixer = *f;
    const QList<ScreenInfo> ecrans = screen().screens();
    const QRectF cadreEcran = ecrans.isEmpty() ? infini() : ecrans.first().frame;

    // A strip whose menu opens whole: well inside the mixer and the screen.
    const double droite = std::min(cadreMixer.right(), cadreEcran.right());
    std::optional<Strip> choisie;
    for (const Strip& s : scanStrips()) {
        if (s.outputButton.isNull())
            continue;
        const std::optional<QRectF> f = frame(s.outputButton);
        if (f && f->left() > cadreMixer.left() + kMarge && f->right() < droite - kMarge) {
            choisie = s;
            break;
        }
    }
    if (!choisie)
        for (const Strip& s : scanStrips())
            if (!s.outputButton.isNull()) {
                choisie = s;
                break;
            }
    if (!choisie)
        return std::nullopt;
    const std::optional<QRectF> bouton = frame(choisie->outputButton);
    if (!bouton)
        return std::nullopt;

    closePluginWindows(true);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    if (m_logic)
        bot.click(bouton->center());
    dormir(0.15);

    AxElement champ;
    for (int essai = 0; essai < 10; ++essai) {
        champ = searchFocused();
        if (!champ.isNull())
            break;
        if (essai < 9)
            dormir(0.15);
    }
    if (champ.isNull()) {
        trace(QStringLiteral("menu des bus : champ de recherche absent (tranche « ") + choisie->name + QStringLiteral(" »)"));
        key(keys::Escape);
        return std::nullopt;
    }

    // Typed: keys reach the application in front, so only Logic in front gets them.
    if (m_logic) {
        synth::releaseModifiers();
        synth::type(query, m_logic->pid);
    }
    dormir(0.5);
    if (str(champ, ax::Value) != query) {
        key(keys::Escape);
        dormir(0.2);
        if (!openMenus().isEmpty())
            key(keys::Escape);
        return std::nullopt;
    }

    const QRectF rect(bouton->center().x() - 750, bouton->top() - 1000, 1500, 2000);
    const QList<Line> lignes = ocrScreen(rect);
    key(keys::Escape);
    dormir(0.2);
    if (!searchFocused().isNull())
        key(keys::Escape);

    const BusMenu lu = readBusMenu(lignes, rect);
    trace(QStringLiteral("menu des bus « ") + query + QStringLiteral(" » : vus ") + liste(lu.seen.values()) + QStringLiteral(", attribués ")
          + liste(lu.used.keys()));
    return lu;
}

bool ProjectOrganizer::busPris(int bus)
{
    // A bus below 10 is read on its own, under a key no group of ten uses.
    const bool seul = bus >= 1 && bus <= 9;
    const int g = seul ? -bus : bus / 10;
    if (const auto it = decennies.constFind(g); it != decennies.cend())
        return it->contains(bus);

    const std::optional<BusMenu> lu = searchBusMenu(QStringLiteral("Bus ") + QString::number(seul ? bus : g));
    if (!lu)
        throw ProjetError::echec(QStringLiteral("Je n’ai pas pu lire la liste des bus dans le menu de Logic. Rien n’a été créé."));
    bool complet = true;
    if (seul) {
        complet = lu->seen.contains(bus);
    } else {
        for (int b = 10 * g; b < std::min(10 * g + 10, kDernierBus + 1); ++b)
            complet = complet && lu->seen.contains(b);
    }
    if (!complet) {
        if (seul)
            throw ProjetError::echec(QStringLiteral("Lecture incomplète du Bus ") + QString::number(bus)
                                     + QStringLiteral(" dans le menu de Logic. Rien n’a été créé."));
        throw ProjetError::echec(QStringLiteral("Lecture incomplète des Bus ") + QString::number(10 * g) + QLatin1Char('-')
                                 + QString::number(10 * g + 9) + QStringLiteral(" dans le menu de Logic. Rien n’a été créé."));
    }
    const QList<int> pris = lu->used.keys();
    decennies.insert(g, QSet<int>(pris.cbegin(), pris.cend()));
    return decennies.value(g).contains(bus);
}
