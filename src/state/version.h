#pragma once

// The application's own version: the build's project version, which the
// executable sets as the application version at start-up; "0.1" when nothing set
// it. Read by the footer, the patch-library signature and the support e-mails.

#include <QString>

QString versionApp();
