// The main window's help: the help page, the definitions window and the two link labels that
// open the maker's web pages.

#include <QLabel>

#include "definitions_window.h"
#include "help_and_web.h"
#include "kvrn_swd.h"
#include "program_folder.h"
#include "web_pages.h"

namespace kvr {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void KvrnSwd::Help_Click() { ShowHelpContents(this, ProgramFolder()); }

void KvrnSwd::Definitions_Mnu_Click() { ShowSiteDefinitions(); }

void KvrnSwd::NSpruceHelp_Click() { Launch_Webpage(Q(ReportAddress)); }

void KvrnSwd::Help4a_Click() { Launch_Webpage(Q(HandbookAddressFor(ModelKindOf(Step1_Type->text().toStdString())))); }

void KvrnSwd::Launch_Webpage(const QString& address) { LaunchWebpage(this, address); }

}  // namespace kvr
