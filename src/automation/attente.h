#pragma once

// An answer that another thread gives once (the main thread's reply to a
// question, the desktop's completion of an open request), waited for by a run
// with its token:
//
//   auto reponse = std::make_shared<tt::Attendu<int>>();
//   tt::onMainThread([reponse] { ... reponse->donner(0); });
//   const int bouton = reponse->attendre(builder.task);   // TaskCancelled on Escape
//
// The wait is not a timed one: it ends with the answer or the token, whatever the
// clock says, so a virtual clock does not move while the user thinks.

#include "automation/builderror.h"
#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace tt {

template <typename T>
class Attendu {
public:
    // The first answer counts; later ones are ignored.
    void donner(T valeur)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_valeur)
                return;
            m_valeur = std::move(valeur);
        }
        m_cv.notify_all();
    }

    // The answer, once given; tt::TaskCancelled as soon as the token is cancelled.
    T attendre(const CancelToken& token)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_valeur)
                return *m_valeur;
            if (token.isCancelled())
                throw TaskCancelled();
            // The token has no way to wake this wait: look at it often.
            m_cv.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<T> m_valeur;
};

} // namespace tt
