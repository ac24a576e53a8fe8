#pragma once

// The set-up assistant: the list of the set-up checks (support/verifications.h),
// its window and its refresh.
//
// montrer() refreshes the list, makes the window the first time (560 × 620, titled,
// closable, not resizable; closing only hides it), restarts the 2-second refresh
// and brings the window forward. While the window is visible, each tick refreshes
// the list, so a row turns green by itself; a tick that finds the window hidden
// ends the cycle. montrerSiNecessaire() is the launch-time decision: the window
// opens the first time (user default "vkAssistantVu" absent) and whenever a check
// blocks. fermer() hides the window and ends the cycle at once.
//
// The refresh is one-shot waits on tt::clock(): each tick schedules the next, and
// a tick of an older cycle (before the last montrer() or fermer()) does nothing, so
// there is at most one window and one live cycle.
//
// One Assistant is in force: the one installed in the registry (the wiring, each
// test), else the process's own. Main thread only.

#include "support/verifications.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class Assistant final : public QObject {
    Q_OBJECT

public:
    // The user default set at every launch once the assistant was offered.
    static inline const QString kCleVu = QStringLiteral("vkAssistantVu");
    static constexpr std::chrono::milliseconds kIntervalle{2000};
    static constexpr int kLargeur = 560;
    static constexpr int kHauteur = 620;

    Assistant();
    ~Assistant() override;
    Assistant(const Assistant&) = delete;
    Assistant& operator=(const Assistant&) = delete;

    // The assistant in force.
    static Assistant& shared();

    // The latest result of Verifications::toutes(); empty until the first refresh.
    const QList<Verif>& verifs() const { return m_verifs; }
    // The window; none until the first montrer().
    QWidget* fenetre() const { return m_fenetre; }
    // Whether a refresh cycle is live (a tick is pending and will refresh).
    bool minuteur() const { return m_minuteur; }
    int bloquants() const { return Verifications::bloquants(m_verifs); }
    int conseils() const { return Verifications::conseils(m_verifs); }

    // Runs the checks again; every refresh replaces the whole list.
    void rafraichir();

    // On the assistant in force.
    static void montrer();
    static void montrerSiNecessaire();
    static void fermer();

    // The footer's Help and Write to support: what the wiring sets (nothing by
    // default).
    void setAide(std::function<void()> action) { m_aide = std::move(action); }
    void setEcrireSupport(std::function<void()> action) { m_ecrireSupport = std::move(action); }
    void aide();
    void ecrireSupport();

    // The window title, in the interface language.
    static QString titre();

Q_SIGNALS:
    // The list changed (after each refresh).
    void change();

private:
    void afficher();
    void demarrerCycle();
    void tic(quint64 cycle);

    QList<Verif> m_verifs;
    QPointer<QWidget> m_fenetre;
    bool m_minuteur = false;
    quint64 m_cycle = 0;
    std::function<void()> m_aide;
    std::function<void()> m_ecrireSupport;
};
