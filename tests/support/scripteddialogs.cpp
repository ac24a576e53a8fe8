/*
 * Scripts the IDialogs service for tests. Each call appends its request to the matching record
 * list and takes the next answer from the matching queue. An empty queue gives a fallback: button
 * 0, a cancelled save panel or an empty chooser result. alertAnswer and alertSheet both go through
 * alert, so every kind of alert lands in alerts and uses alertAnswers.
 */
#include "support/scripteddialogs.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tt::test {

ScriptedDialogs::ScriptedDialogs()
{
    m_scope.install<IDialogs>(*this);
}

int ScriptedDialogs::alert(const AlertRequest& request)
{
    alerts << request;
    return alertAnswers.isEmpty() ? 0 : alertAnswers.takeFirst();
}

AlertAnswer ScriptedDialogs::alertAnswer(const AlertRequest& request)
{
    AlertAnswer answer{alert(request), false};
    if (!request.checkBoxText.isEmpty()) {
        // A check-box answer is taken only for alerts that show a check box, so checkBoxAnswers
        // and checkBoxStates line up with those alerts alone.
        answer.checkBoxTicked = !checkBoxAnswers.isEmpty() && checkBoxAnswers.takeFirst();
        checkBoxStates << answer.checkBoxTicked;
    }
    return answer;
}

void ScriptedDialogs::alertSheet(const AlertRequest& request, std::function<void(int)> done)
{
    const int answer = alert(request);
    if (!done)
        return;
    // Queued on the application object, so done runs only on a later turn of the event loop, after
    // alertSheet has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [answer, done = std::move(done)] { done(answer); },
                              Qt::QueuedConnection);
}

std::optional<QString> ScriptedDialogs::savePanel(const SavePanelRequest& request)
{
    savePanels << request;
    return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
}

QStringList ScriptedDialogs::openPanel(const OpenPanelRequest& request)
{
    openPanels << request;
    return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
}

} // namespace tt::test
