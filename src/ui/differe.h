#pragma once

// One cancellable delayed action of a view, timed by the program's clock
// (tt::clock()), so that tests run it in virtual time. Starting it again drops the
// action still waiting; so do annuler() and the object's end. The action runs on
// the main thread.

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class Differe {
public:
    Differe() = default;
    ~Differe() { annuler(); }
    Differe(const Differe&) = delete;
    Differe& operator=(const Differe&) = delete;

    // Runs action once the delay has passed, unless started again or cancelled first.
    void lancer(std::chrono::milliseconds delai, std::function<void()> action);
    void annuler();
    bool enAttente() const { return m_attente; }

private:
    void echeance(quint64 numero, const std::function<void()>& action);

    bool m_attente = false;
    // The number of the one action that may still run; waiting actions hold it
    // weakly, so that one of an object gone, or one dropped, does nothing.
    std::shared_ptr<quint64> m_numero = std::make_shared<quint64>(0);
};
