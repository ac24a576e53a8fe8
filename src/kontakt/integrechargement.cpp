// Loading an instrument into the hosted Kontakt: the bridge's request (and, the
// first time, the script), the script started from Kontakt's logo menu, then the
// answer read back every 200 ms for 120 s from the request.

#include "kontakt/kontaktintegre.h"

#include "kontakt/internal/erreurs.h"
#include "kontakt/logiccapturer.h"

#include "automation/builderror.h"
#include "platform/input.h"
#include "platform/localisation.h"

#include <QFile>
#include <QStringDecoder>

using namespace tt;

namespace {

constexpr qint64 kAttenteMs = 120 * 1000;
constexpr double kIntervalle = 0.2;

KontaktIntegre::Test commencePar(const char* debut)
{
    return [debut = QString::fromUtf8(debut)](const QString& ligne) { return ligne.startsWith(debut); };
}

// The answer file as UTF-8 text; none when it cannot be read as such.
std::optional<QString> lireReponse()
{
    QFile fichier(LogicCapturer::chargeFile());
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray octets = fichier.readAll();
    QStringDecoder decodeur(QStringDecoder::Utf8);
    const QString texte = decodeur(octets);
    if (decodeur.hasError())
        return std::nullopt;
    return texte;
}

} // namespace

QString KontaktIntegre::charger(const QString& nki)
{
    if (!scriptEcrit) {
        LogicCapturer::writeScript(nki);
        scriptEcrit = true;
    } else {
        LogicCapturer::writeNext(nki);
    }
    const qint64 debut = tt::clock().monotonicMs();
    lancerScript();

    for (;;) {
        const qint64 ecoule = tt::clock().monotonicMs() - debut;
        if (ecoule >= kAttenteMs)
            throw Erreur::pasDeReponse();
        if (bot.task.isCancelled())
            throw TaskCancelled();
        if (const std::optional<QString> texte = lireReponse()) {
            const QStringList parties = texte->split(QLatin1Char('\n'));
            if (parties.size() >= 2 && parties.first() == LogicCapturer::jeton()) {
                LogicCapturer::noterReponseKontakt();
                const QString reponse = parties.size() == 2 ? QString() : parties.mid(2).join(QLatin1Char(' '));
                if (parties.at(1) != QLatin1String("ok"))
                    throw Erreur::kontakt(reponse);
                dire(formatPrintf(QStringLiteral("  chargé en %.1f s : %@"), {double(ecoule) / 1000.0, reponse}));
                return reponse;
            }
        }
        pause(kIntervalle);
    }
}

void KontaktIntegre::lancerScript()
{
    if (scriptLance) {
        menu(QStringLiteral("Rerun last Lua Script"), commencePar("rerun last lua"));
        return;
    }

    // Kontakt's recent scripts: the script is picked where it reads on screen.
    try {
        menu(QStringLiteral("Run recent Lua script"), commencePar("run recent lua"));
        pause(0.7);
        if (cliquerTexteLu([](const QString& ligne) { return ligne.contains(QLatin1String("tesmoratemplate")); })) {
            scriptLance = true;
            dire(QStringLiteral("  script lancé (Run recent Lua script, lu à l’écran)"));
            return;
        }
        bot.key(keys::Escape);
        pause(0.4);
        bot.key(keys::Escape);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& e) {
        dire(QStringLiteral("  Run recent Lua script : ") + kontakt::descriptionOf(e));
    }

    // Kontakt's file dialog, its go-to field given the script's full path.
    menu(QStringLiteral("Run Lua Script\u2026"), commencePar("run lua script"));
    pause(2.5);
    bot.key(keys::G, keys::CommandFlag | keys::ShiftFlag);
    pause(1.0);
    bot.key(keys::A, keys::CommandFlag);
    bot.type(LogicCapturer::luaScript());
    pause(0.8);
    bot.key(keys::Return);
    pause(1.5);
    bot.key(keys::Return);
    scriptLance = true;
    dire(QStringLiteral("  script lancé (Run Lua Script…)"));
}
