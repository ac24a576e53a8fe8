// The simulated Logic's go-to sheet of the import chooser as a scene varies it:
// the focus on its Go button, and a path field that reads back something else
// than what was written into it (simlogic.h, template import section).

#include "simdesktop/simlogic.h"

#include "platform/roots.h"

namespace tt::sim {

namespace {

QString readBack(SimLogic::ImportScene::ReadBack mode, const QString& written)
{
    using ReadBack = SimLogic::ImportScene::ReadBack;
    switch (mode) {
    case ReadBack::AsWritten: break;
    case ReadBack::TildeExpanded:
        if (written == QLatin1String("~") || written.startsWith(QLatin1String("~/")))
            return homePath() + written.mid(1);
        break;
    case ReadBack::SlashAdded:
        if (!written.endsWith(u'/'))
            return written + QLatin1Char('/');
        break;
    case ReadBack::LastCharacterChanged:
        if (!written.isEmpty()) {
            QString changed = written;
            changed.back() = changed.back() == u'x' ? u'y' : u'x';
            return changed;
        }
        break;
    }
    return written;
}

} // namespace

void SimLogic::goToSheetShown(const NodePtr& sheet, const NodePtr& field)
{
    const ImportScene& scene = m_importScene;
    if (scene.goToReadBack != ImportScene::ReadBack::AsWritten) {
        const ImportScene::ReadBack mode = scene.goToReadBack;
        field->onSet = [mode](Node& n, const QString& name, const AxValue& value) {
            const QString* text = std::get_if<QString>(&value);
            if (name != ax::Value)
                return AxStatus::Failure;
            if (!text)
                return AxStatus::IllegalArgument;
            n.attrs.insert(ax::Value, readBack(mode, *text));
            return AxStatus::Success;
        };
    }
    if (scene.goToFocusOnButton) {
        // Its Go button, which goes to what the field holds.
        const std::weak_ptr<Node> weakField = field;
        const NodePtr go = El(QStringLiteral("AXButton"))
                               .title(L3(QStringLiteral("Aller"), QStringLiteral("Go"), QStringLiteral("Ir")))
                               .frame({920, 214, 80, 22})
                               .onPress([this, weakField](Node&) {
                                   if (const NodePtr f = weakField.lock())
                                       f->onKey(*f, InputEvent::key(EventKind::KeyDown, keys::Return, 0));
                               })
                               // Return and Escape act as in the field: go, or close the sheet.
                               .onKey([weakField](Node&, const InputEvent& e) {
                                   const NodePtr f = weakField.lock();
                                   return f && f->onKey && f->onKey(*f, e);
                               });
        sheet->add(go);
        m_app->focused = go;
    }
}

} // namespace tt::sim
