#include "editor/Dm_Main.h"

#include "app/AppError.h"
#include "app/U_Cmn_Files.h"

namespace {
TDmMain* theDmMain = nullptr;
}

TDmMain* DmMain() {
    return theDmMain;
}

TDmMain::TDmMain(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DmMain"));
    theDmMain = this;
    Guarded([this] { DataModuleCreate(); });
}

TDmMain::~TDmMain() {
    if (theDmMain == this) {
        theDmMain = nullptr;
    }
}

void TDmMain::DataModuleCreate() {
    PropStorMan.SetFileName(ProgramFileWithExt(QStringLiteral("ini")));
    str_Tags.Load(ProgramFolder() + QStringLiteral("tags/Korvane.ini"));
    QStringList collections;
    ListSubFolders(ProgramFolder() + QStringLiteral("smiles/"), collections);
    str_Collections = collections;
}
