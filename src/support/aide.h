#pragma once

// The help's pages and the support e-mail, without widgets (the window and its
// bar are in support/view/fenetreaide.h).
//
// The help pages are HTML files in the resources' "Aide" folder, one per edition
// and language: "template-fr.html", "template-en.html", "deck-en.html" ... The
// edition word is "deck" for TesmoraDeck (VKApp::estDeck()), else "template"; the
// language is the interface's (VKApp::langue()), and English stands in for a
// missing one.
//
// Writing to support makes the diagnostic report (support/diagnostic.h, without
// the application's lines or the step log), then opens a new message to the
// maker's support address in the user's mail program, then shows the report in
// the file manager so that the user can drag it into the message. The message
// opens whether or not the report could be written.

#include <QString>
#include <QUrl>

#include <optional>

namespace AideVK {

// The folder of the help pages.
QString dossier();
// The help page of this edition in the interface language, else in English;
// none when neither is there.
std::optional<QString> page();

// The window's title: "<name> Help", "Aide de <name>", "Ayuda de <name>".
QString titre();
// The five lines of the message, in the interface language, ending with a line
// feed.
QString corps();
// "mailto:" the support address, with the subject "<name> <version> — support"
// and the body, each value percent-encoded whole.
QUrl courriel(const QString& version);

// The help bar's three titles, in the interface language.
QString titreVerifier();
QString titreSupport();
QString titreFAQ();

// Opens the maker's FAQ page in the user's browser.
void ouvrirFAQ();

// Writes the report, then opens the message, then shows the report (when it was
// written). Returns at once: the report is written on a worker. Main thread.
void ecrireSupport();

} // namespace AideVK
