/*
 * Builds the organiser, binds it and its bot to Logic, and gives the cancellable waits every
 * operation uses, all sharing the one task token.
 */
#include "organiser/projectorganizer.h"

#include "automation/builderror.h"
#include "automation/steplog.h"

#include <cmath>

using namespace tt;

ProjectOrganizer::ProjectOrganizer()
    : ProjectOrganizer(CancelToken())
{
}

ProjectOrganizer::ProjectOrganizer(CancelToken t)
    : task(std::move(t))
    , log([](const QString& line) { trace(line); })
{
    bot.task = task;
}

ProjectOrganizer::~ProjectOrganizer()
{
    // A std::thread still joinable when destroyed ends the program, so the icon jobs are joined
    // before the members go.
    joindreRelevements();
}

void ProjectOrganizer::setLogic(std::optional<RunningApplication> application)
{
    m_logic = std::move(application);
    // The bot keeps its own copy of the target, so setLogic is the one place both change together.
    bot.app = m_logic;
}

void ProjectOrganizer::dormir(double seconds)
{
    // Negative pauses count as zero and the rest round to whole milliseconds: 0.2 s gives 200 ms.
    const auto ms = std::chrono::milliseconds(std::llround(std::max(0.0, seconds * 1000.0)));
    if (tt::clock().sleepFor(ms, &task) == SleepResult::Cancelled)
        throw TaskCancelled();
}

void ProjectOrganizer::verifierAnnulation() const
{
    if (task.isCancelled())
        throw TaskCancelled();
}

void ProjectOrganizer::key(quint16 keyCode)
{
    // With no target the bot would post to whatever is in front.
    if (m_logic)
        bot.key(keyCode, 0);
}
