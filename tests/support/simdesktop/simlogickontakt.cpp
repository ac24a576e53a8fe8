// The simulated Logic's Kontakt tracks (simlogic.h, Kontakt tracks section): the
// Kontakt patches of its Library, the Kontakt 8 plug-in instance a track gets from
// one, its plug-in window with the Kontakt view, Kontakt 8's crashes and Logic's
// alert about them, and where the Library's save sheet files a patch.

#include "simdesktop/simlogic.h"

#include "platform/roots.h"

namespace tt::sim {

namespace {
const QString kEmptyPatch = QStringLiteral("VK Kontakt");
const QString kPlugin = QStringLiteral("Kontakt 8");
const QRectF kWindowFrame(200, 100, 1000, 680);
} // namespace

struct SimLogic::KontaktInstance {
    int id = 0;
    NodePtr window;                        // its plug-in window, shown or closed; null until first opened
    std::shared_ptr<SimKontaktView> view;  // what the window shows; null until then
};

// ---------------------------------------------------------------- the Library's Kontakt patches

QStringList SimLogic::libraryCatalogue() const
{
    QStringList out = m_options.library.patches;
    const KontaktTracksScene& scene = m_options.kontaktTracks;
    if (scene.emptyPatch)
        out << kEmptyPatch;
    for (const KontaktPatch& p : scene.patches)
        out << p.name;
    return out;
}

void SimLogic::loadPatchOn(SimTracks::Track& track, const QString& patch)
{
    const KontaktTracksScene& scene = m_options.kontaktTracks;
    bool kontakt = scene.emptyPatch && patch == kEmptyPatch;
    int colour = -1;
    for (const KontaktPatch& p : scene.patches)
        if (!kontakt && p.name == patch) {
            kontakt = true;
            colour = p.color;
        }

    // The plug-in the strip held goes, its window with it.
    if (const std::shared_ptr<KontaktInstance> old = m_kontaktInstances.take(track.pluginInstance)) {
        if (old->window)
            old->window->detach();
        track.plugin.clear();
    }
    track.pluginInstance = 0;
    if (!kontakt)
        return;

    auto instance = std::make_shared<KontaktInstance>();
    instance->id = ++m_nextKontakt;
    m_kontaktInstances.insert(instance->id, instance);
    track.plugin = kPlugin;
    track.pluginInstance = instance->id;
    if (colour >= 0)
        track.color = colour;
}

// ---------------------------------------------------------------- the plug-in window

bool SimLogic::openKontaktWindow(const ProjectPtr& project, int instance, const QString& title)
{
    const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(instance);
    if (!k)
        return false;
    if (k->window && k->window->parent.lock() == m_app->element) {
        m_desktop.raise(k->window);
        return true;
    }
    if (!k->window || !k->view) {
        makeKontaktWindow(project, *k, title);
    } else {
        // The same window again, titled with the track as it is named now; its
        // number stays, so that what it shows reads as before.
        k->window->attrs.insert(ax::Title, title);
        m_app->element->add(k->window);
        m_desktop.raise(k->window);
        project->windows << k->window;
    }
    m_kontakt = k->view;
    return true;
}

void SimLogic::makeKontaktWindow(const ProjectPtr& project, KontaktInstance& k, const QString& title)
{
    NodePtr window = makePluginWindow(project, title);
    window->frame = kWindowFrame;

    KontaktViewOptions options = m_options.kontaktTracks.view;
    options.dialogTitle = L3(QStringLiteral("Ouvrir"), QStringLiteral("Open"), QStringLiteral("Abrir"));
    options.openLabel = options.dialogTitle;
    options.cancelLabel = L3(QStringLiteral("Annuler"), QStringLiteral("Cancel"), QStringLiteral("Cancelar"));
    options.recentScripts = m_kontaktRecent;
    const int id = k.id;
    const std::weak_ptr<int> alive = m_alive;
    options.afterRun = [this, alive, id, afterRun = options.afterRun](const QString& script) {
        if (afterRun)
            afterRun(script);
        // Once the view has taken what the script loaded.
        m_desktop.clock().schedule(std::chrono::milliseconds(0), [this, alive, id] {
            if (alive.expired())
                return;
            std::lock_guard lock(m_desktop.mutex());
            kontaktRan(id);
        });
    };
    k.window = window;
    k.view = SimKontaktView::attach(m_desktop, *m_app, window, std::move(options));

    // Closed, the window goes and the instance stays, unless Kontakt crashes.
    for (const NodePtr& c : window->children)
        if (c->text(ax::Subrole) == QLatin1String("AXCloseButton"))
            c->actions.insert(ax::Press, [this, alive, id, weak = std::weak_ptr<Node>(window)](Node&) {
                if (NodePtr w = weak.lock())
                    w->detach();
                if (alive.expired())
                    return AxStatus::Success;
                const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(id);
                if (k && k->view && k->window == weak.lock() && m_options.kontaktTracks.crashOnClose.contains(k->view->instrument()))
                    crashKontakt(id);
                return AxStatus::Success;
            });
}

void SimLogic::kontaktRan(int instance)
{
    const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(instance);
    if (!k || !k->view || m_app->terminated)
        return;
    m_kontaktRecent = k->view->recentScripts();
    if (m_options.kontaktTracks.crashWhileLoading.contains(k->view->instrument()))
        crashKontakt(instance);
}

void SimLogic::crashKontakt(int instance)
{
    const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(instance);
    if (!k)
        return;
    m_kontaktCrashes << (k->view ? k->view->instrument() : QString());

    // Reloaded empty: a new instance's view, in a new window where one showed.
    const NodePtr old = k->window;
    const bool shown = old && old->parent.lock() == m_app->element;
    const QString title = old ? old->title() : QString();
    if (old)
        old->detach();
    if (m_kontakt == k->view)
        m_kontakt = nullptr;
    k->window = nullptr;
    k->view = nullptr;
    if (const ProjectPtr p = front(); shown && p) {
        makeKontaktWindow(p, *k, title);
        m_kontakt = k->view;
    }

    later(m_options.kontaktTracks.crashAlert, [this] {
        showAlert({L3(QStringLiteral("L’Audio Unit « Kontakt 8 » a rencontré un problème."), QStringLiteral("The Audio Unit “Kontakt 8” had a problem."),
                      QStringLiteral("La Audio Unit «Kontakt 8» ha tenido un problema."))},
                  {L3(QStringLiteral("Ignorer"), QStringLiteral("Ignore"), QStringLiteral("Ignorar")),
                   L3(QStringLiteral("Récupérer"), QStringLiteral("Recover"), QStringLiteral("Recuperar"))});
    });
}

// ---------------------------------------------------------------- saving

QString SimLogic::saveFolderPath() const
{
    const QString sub = m_options.kontaktTracks.saveFolder;
    return sub.isEmpty() ? patchFolder() : joinPath(patchFolder(), sub);
}

std::optional<QString> SimLogic::selectedKontaktInstrument() const
{
    const ProjectPtr p = front();
    if (!p)
        return std::nullopt;
    const int i = p->tracks->inspected();
    if (i < 0)
        return std::nullopt;
    const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(p->tracks->tracks().at(i).pluginInstance);
    if (!k)
        return std::nullopt;
    return k->view ? k->view->instrument() : QString();
}

// ---------------------------------------------------------------- the scene's reads

std::shared_ptr<SimKontaktView> SimLogic::trackKontakt(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    const ProjectPtr p = front();
    if (!p || index < 0 || index >= p->tracks->count())
        return nullptr;
    const std::shared_ptr<KontaktInstance> k = m_kontaktInstances.value(p->tracks->tracks().at(index).pluginInstance);
    return k ? k->view : nullptr;
}

QString SimLogic::trackInstrument(int index) const
{
    std::lock_guard lock(m_desktop.mutex());
    const std::shared_ptr<SimKontaktView> view = trackKontakt(index);
    return view ? view->instrument() : QString();
}

QStringList SimLogic::kontaktCrashes() const
{
    std::lock_guard lock(m_desktop.mutex());
    return m_kontaktCrashes;
}

} // namespace tt::sim
