#pragma once

// The services as the desktop provides them through Qt.

#include "services.h"

namespace kvr {

class QtMessageBoxService : public MessageBoxService {
public:
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;
};

class QtFileDialogService : public FileDialogService {
public:
    FileDialogResult Open(QWidget* parent, const FileDialogRequest& request) override;
    FileDialogResult Save(QWidget* parent, const FileDialogRequest& request) override;
};

class QtInputBoxService : public InputBoxService {
public:
    std::optional<QString> Ask(QWidget* parent, const QString& prompt, const QString& title,
                               const QString& defaultText) override;
};

// Whether this system has a program that the desktop services can start to open `url`
// (on Linux: xdg-open, a browser named by the environment, or a known browser on the PATH).
bool HasUrlOpenerProgram(const QUrl& url);

// "Browser Not Found" (NoBrowser) when no program can open the address, "URL Failed"
// (Failed) when opening it fails.
class QtUrlOpener : public UrlOpener {
public:
    UrlOpenResult Open(const QUrl& url) override;
};

// One help window for the program's life, a QTextBrowser; web links in it go to the browser.
class QtHelpViewer : public HelpViewer {
public:
    bool Show(const QString& htmlPath) override;
};

// Prints to the default printer, or into a PDF file when one is named (tests, and a printer
// that is not there).
class QtPrinterService : public PrinterService {
public:
    explicit QtPrinterService(QString pdfPath = {}) : pdfPath_(std::move(pdfPath)) {}
    PrintResult Print(const QString& documentName, const PagePainter& paint) override;

private:
    QString pdfPath_;
};

class QtBell : public Bell {
public:
    void Ring() override;
};

// The program's own services, one instance of each for the program's life.
Services QtServices();

}  // namespace kvr
