// Asking Kontakt which instrument it holds when its window does not show it
// plainly: a small Lua script, which Kontakt runs from its own menu, writes the
// first loaded instrument's name and its library's folder into a file beside the
// loading side's. The menu is driven from the screen, as Kontakt draws it itself;
// an answer counts only when it repeats the token of this query.

#include "organiser/projectorganizer.h"

#include "automation/axlecture.h"
#include "automation/logicactif.h"
#include "kontakt/logiccapturer.h"
#include "kontakt/lualitteral.h"
#include "platform/input.h"
#include "platform/jsonfile.h"
#include "platform/localisation.h"
#include "platform/roots.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUuid>

using namespace tt;

namespace {

// The script's fixed lines after the capture folder's literal. Kontakt's calls go
// through pcall, what they give through tostring; the answer ends without a line
// feed.
const char* const kCorps = R"lua(local jeton = ""
local fj = io.open(D .. "tidy-jeton.txt", "r")
if fj then
  jeton = (fj:read("l") or ""):gsub("[\r\n]", "")
  fj:close()
end
local nom, banque = "", ""
local ok, indices = pcall(Kontakt.get_instrument_indices)
if ok and type(indices) == "table" and indices[1] ~= nil then
  local premier = indices[1]
  local bon, n = pcall(Kontakt.get_instrument_name, premier)
  if bon and n ~= nil then nom = tostring(n) end
  local lu, options = pcall(Kontakt.get_instrument_options, premier)
  if lu and type(options) == "table" and options.factory_snapshot_path ~= nil then
    local chemin = tostring(options.factory_snapshot_path)
    local debut = chemin:find("/Snapshots/", 1, true)
    if debut then banque = chemin:sub(1, debut - 1) end
  end
end
local fn = io.open(D .. "tidy-nom.txt", "w")
if fn then
  fn:write(jeton, "\n", nom, "\n", banque)
  fn:close()
end
)lua";

// Box edges, y upwards.
double midX(const QRectF& b) { return b.x() + b.width() / 2; }
double midY(const QRectF& b) { return b.y() + b.height() / 2; }

// A point of a reading's box on screen, in the window's frame.
QPointF versEcran(const QRectF& cadre, double x, double y)
{
    return QPointF(cadre.x() + cadre.width() * x, cadre.y() + cadre.height() * (1.0 - y));
}

QString guillemets(const QString& titre)
{
    return QStringLiteral("« ") + titre + QStringLiteral(" »");
}

// The text a menu entry is tested on.
QString forme(const QString& s)
{
    return text::lower(text::trim(s));
}

} // namespace

void ProjectOrganizer::cliquer(QPointF point)
{
    if (m_logic)
        bot.click(point);
}

QString ProjectOrganizer::dossierLua()
{
    return LogicCapturer::captureDir();
}

QString ProjectOrganizer::scriptLire()
{
    return joinPath(dossierLua(), QStringLiteral("tesmoratidy.lua"));
}

QString ProjectOrganizer::fichierJeton()
{
    return joinPath(dossierLua(), QStringLiteral("tidy-jeton.txt"));
}

QString ProjectOrganizer::fichierNom()
{
    return joinPath(dossierLua(), QStringLiteral("tidy-nom.txt"));
}

std::optional<QString> ProjectOrganizer::scriptTidy(const QString& dossier)
{
    const std::optional<QString> litteral = luaLongBracket(dossier + QLatin1Char('/'));
    if (!litteral)
        return std::nullopt;
    return QStringLiteral("-- TesmoraTemplate (Tidy) : écrit le nom de l'instrument chargé et le dossier de sa banque\n")
           + QStringLiteral("local D = ") + *litteral + QLatin1Char('\n') + QString::fromUtf8(kCorps);
}

std::optional<ProjectOrganizer::ReponseLua> ProjectOrganizer::reponse(const QString& token, double wait)
{
    IClock& horloge = tt::clock();
    const qint64 echeance = horloge.monotonicMs() + std::llround(std::max(0.0, wait) * 1000.0);
    while (horloge.monotonicMs() < echeance) {
        QFile fichier(fichierNom());
        if (fichier.open(QIODevice::ReadOnly)) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString texte = utf8(fichier.readAll());
            if (!utf8.hasError()) {
                const QStringList morceaux = texte.split(QLatin1Char('\n'));
                if (morceaux.size() >= 2 && morceaux.first() == token) {
                    LogicCapturer::noterReponseKontakt();
                    return ReponseLua{morceaux.at(1), morceaux.value(2)};
                }
            }
        }
        dormir(0.15);
    }
    return std::nullopt;
}

bool ProjectOrganizer::menu(const QString& title, const std::function<bool(const QString&)>& entree)
{
    std::optional<QRectF> cadre;
    for (const AxElement& w : windows())
        if (str(w, ax::Title) == title) {
            cadre = frame(w);
            break;
        }
    if (!cadre)
        return false;

    QList<Line> lignes = ocr(title);

    // The FILE button (read alone, or with the logo in one line: aimed at the
    // word), else the KONTAKT logo (a short line: "KONTAKT PLAYER 8" is a title).
    std::optional<QPointF> ouvreur;
    for (const Line& l : lignes) {
        const QString t = text::trim(l.text);
        if ((l.text.contains(QLatin1String("FILE")) && text::upper(l.text).contains(QLatin1String("KONTAKT")))
            || t == QLatin1String("FILE")) {
            const QStringList signes = text::graphemes(l.text);
            const qsizetype d = text::graphemeCount(l.text.left(l.text.indexOf(QLatin1String("FILE"))));
            const qsizetype n = signes.size() < 2 ? 1 : signes.size();
            const double x = l.box.x() + l.box.width() * double(d + 2) / double(n);
            ouvreur = versEcran(*cadre, x, midY(l.box));
            break;
        }
    }
    if (!ouvreur)
        for (const Line& l : lignes) {
            const QString t = text::trim(l.text);
            if (t.startsWith(QLatin1String("KONTAKT")) && text::graphemeCount(t) <= 10) {
                ouvreur = versEcran(*cadre, midX(l.box), midY(l.box));
                break;
            }
        }
    if (!ouvreur) {
        log(guillemets(title) + QStringLiteral(" : Lua : ni logo KONTAKT ni bouton FILE à l'écran"));
        return false;
    }

    const auto premiere = [&](const QList<Line>& vues) -> const Line* {
        for (const Line& l : vues)
            if (entree(forme(l.text)))
                return &l;
        return nullptr;
    };
    cliquer(*ouvreur);
    dormir(0.9);
    lignes = ocr(title);
    if (!premiere(lignes)) {
        // The first click may have been taken for focus only.
        cliquer(*ouvreur);
        dormir(1.2);
        lignes = ocr(title);
    }
    if (const Line* choisie = premiere(lignes)) {
        cliquer(versEcran(*cadre, midX(choisie->box), midY(choisie->box)));
        return true;
    }
    QStringList vus;
    for (qsizetype i = 0; i < lignes.size() && i < 25; ++i)
        vus << lignes.at(i).text;
    log(guillemets(title) + QStringLiteral(" : Lua : commande absente du menu — vu : ") + vus.join(QStringLiteral(" | ")));
    key(keys::Escape);
    dormir(0.4);
    return false;
}

std::optional<ProjectOrganizer::ReponseLua> ProjectOrganizer::kontaktParLua(const QString& title)
{
    IClock& horloge = tt::clock();
    const std::optional<QString> script = scriptTidy(dossierLua());
    if (!script) {
        // A long bracket cannot carry a line break unchanged: no script is written.
        log(guillemets(title) + QStringLiteral(" : Lua : dossier d’échange inutilisable dans un script (retour à la ligne) — ")
            + dossierLua());
        return std::nullopt;
    }

    // The exchange made ready. What fails here only means that no answer will
    // match this query's token.
    QDir().mkpath(dossierLua());
    writeFileAtomically(scriptLire(), script->toUtf8());
    const QString jeton = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QFile::remove(fichierNom());
    writeFileAtomically(fichierJeton(), (jeton + QLatin1Char('\n')).toUtf8());
    const qint64 debut = horloge.monotonicMs();
    const auto secondes = [&] { return double(horloge.monotonicMs() - debut) / 1000.0; };
    const auto resultat = [](const ReponseLua& r) -> std::optional<ReponseLua> {
        if (r.nom.isEmpty())
            return std::nullopt;
        return r;
    };

    // The script Kontakt ran last time, from its list of recent scripts.
    if (menu(title, [](const QString& t) { return t.startsWith(QLatin1String("run recent")); })) {
        dormir(0.8);
        std::optional<QRectF> cadre;
        for (const AxElement& w : windows())
            if (str(w, ax::Title) == title) {
                cadre = frame(w);
                break;
            }
        std::optional<Line> entree;
        if (cadre)
            for (const Line& l : ocr(title))
                if (text::lower(l.text).contains(QLatin1String("tesmoratidy"))) {
                    entree = l;
                    break;
                }
        if (!cadre || !entree) {
            key(keys::Escape);
            dormir(0.4);
        } else {
            cliquer(versEcran(*cadre, midX(entree->box), midY(entree->box)));
            if (const std::optional<ReponseLua> r = reponse(jeton, 5.0)) {
                log(formatPrintf(QStringLiteral("« %@ » : Lua : « %@ » en %.1f s"), {title, r->nom, secondes()}));
                return resultat(*r);
            }
        }
    }

    // Else the script chosen in Kontakt's file dialog by its path.
    if (!menu(title, [](const QString& t) { return t.startsWith(QLatin1String("run lua")); }))
        return std::nullopt;
    dormir(2.5);
    if (m_logic)
        mettreDevant(*m_logic);
    dormir(0.2);
    if (m_logic)
        bot.key(keys::G, keys::CommandFlag | keys::ShiftFlag);
    dormir(1.0);
    if (m_logic) {
        bot.key(keys::A, keys::CommandFlag);
        bot.type(scriptLire());
    }
    dormir(0.8);
    key(keys::Return);
    dormir(1.5);
    key(keys::Return);

    if (const std::optional<ReponseLua> r = reponse(jeton, 6.0)) {
        log(formatPrintf(QStringLiteral("« %@ » : Lua (Run Lua Script…) : « %@ » en %.1f s"), {title, r->nom, secondes()}));
        return resultat(*r);
    }
    log(guillemets(title) + QStringLiteral(" : Lua : pas de réponse (Developer Options de Kontakt ?)"));
    return std::nullopt;
}
