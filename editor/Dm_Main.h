#pragma once

#include <QObject>
#include <QStringList>

#include "app/NameValueList.h"
#include "app/PropStorMan.h"
#include "editor/TagCatalogue.h"

// The data module: what the whole program shares for the length of a run.
class TDmMain : public QObject {
    Q_OBJECT
public:
    // Runs the creation steps; an error in them is reported and the rest of
    // the start-up goes on.
    explicit TDmMain(QObject* parent = nullptr);
    ~TDmMain() override;

    TPropStorMan PropStorMan;
    TTagCatalogue str_Tags;
    QStringList str_Collections;  // smile collection names, in folder-listing order
    TNameValueList str_Smiles;    // smile code name -> preview markup

private:
    void DataModuleCreate();
};

// The one data module of the run; null before it is made and after it is gone.
TDmMain* DmMain();
