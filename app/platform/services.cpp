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
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        if (description.contains(u'(')) {
            filters << description;
        } else {
            filters << description + " (" + patterns + ")";
        }
    }
    return filters;
}

bool IsOpenableUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https" || url.isLocalFile();
}

}  // namespace kvr
