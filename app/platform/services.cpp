/*
 * Keeps one program-wide Services registry, filled with the Qt services on first use, which
 * CurrentServices reads and ScopedServices patches until it is destroyed, when it restores the
 * saved copy. It also gives message boxes the application's name as their default title, turns
 * "description|pattern" filter strings into Qt's filter list, and limits which addresses may be
 * opened.
 */
#include "services.h"

#include "qt_services.h"

#include <QCoreApplication>

namespace kvr {

namespace {

Services& Installed() {
    static Services services = QtServices();
    return services;
}

}  // namespace

const Services& CurrentServices() { return Installed(); }

// The registry is copied before it is patched; each destructor puts back its own copy whole, so
// nested ScopedServices must end in reverse order.
ScopedServices::ScopedServices(const Services& replacement) : previous_(Installed()) {
    Services& current = Installed();
    auto take = [](auto*& slot, auto* value) {
        if (value) slot = value;
    };
    take(current.messages, replacement.messages);
    take(current.files, replacement.files);
    take(current.input, replacement.input);
    take(current.urls, replacement.urls);
    take(current.help, replacement.help);
    take(current.printer, replacement.printer);
    take(current.editor, replacement.editor);
    take(current.bell, replacement.bell);
    take(current.launcher, replacement.launcher);
}

ScopedServices::~ScopedServices() { Installed() = previous_; }

MessageAnswer ShowMessage(QWidget* parent, MessageRequest request) {
    if (request.title.isEmpty()) request.title = QCoreApplication::applicationName();
    return CurrentServices().messages->Show(parent, request);
}

QStringList FileFilters(const QString& descriptionPatternPairs) {
    const QStringList parts = descriptionPatternPairs.split(u'|');
    QStringList filters;
    // A description with no pattern after it is dropped: "Text|*.txt|All" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt filters by the patterns in the description's closing parentheses, so those are
        // the real patterns, whatever the description showed ("(*.htm/html)").
        QString description = parts[i].trimmed();
        if (description.endsWith(u')') && description.contains(u'(')) {
            // The last "(" is used, so "Notes (old) (*.txt)" keeps "Notes (old)".
            description = description.left(description.lastIndexOf(u'(')).trimmed();
        }
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" is every file on the desktop this filter comes from; here it is "*".
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == "*.*") pattern = "*";
        }
        filters << description + " (" + patterns.join(u' ') + ")";
    }
    return filters;
}

bool IsOpenableUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https" || url.isLocalFile();
}

}  // namespace kvr
