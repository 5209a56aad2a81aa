// Prints what the program folder check says about the folder this program runs from.
#include "program_folder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString problem = kvr::ProgramFolderProblem();
    std::fputs(problem.isEmpty() ? "usable\n" : (problem.toStdString() + "\n").c_str(), stdout);
    return 0;
}
