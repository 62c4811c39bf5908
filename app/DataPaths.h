#pragma once

#include <QString>

// Everything the editor reads or writes, named by what it is. Where each one
// lives depends on the layout the program runs in; DataPath is the one place
// that knows it.
enum class TDataFile {
    // The user's own files: beside the executable when portable, in the
    // user's XDG folders when installed.
    Settings,        // quillora.ini: configuration
    Defaults,        // quillora.defaults: configuration
    PersonalWords,   // quillora.dic: configuration
    AutoSave,        // message.txt: state
    BrowserPreview,  // Preview.html: cache
    ScriptFont,      // fonts/FREESCPT.TTF: cache
    // Data delivered with the program, only ever read: beside the executable
    // when portable, in share/quillora when installed. Folders end in "/".
    DataFolder,
    TagCatalogue,
    PreviewTemplate,
    ReadMe,
    SmilesFolder,
    LanguagesFolder,
    DictionariesFolder,
};

// Portable: the program folder can be written to, and everything lives in it.
// Installed: it cannot (or it holds no data while share/quillora beside it
// does, as after an install into /usr by root): the data come from
// share/quillora and the user's files go to the XDG folders.
enum class TLayout { Portable, Installed };

// The layout of the running executable, settled at the first question for
// each program folder, so that it stays put for the length of a run.
TLayout CurrentLayout();

// The file's name or the folder's relative path, as it appears in its folder
// ("message.txt", "tags/Korvane.ini", "smiles/"); the settings, defaults and
// personal words files carry the executable's name ("quillora.ini").
QString DataFileName(TDataFile file);

// The full path of file in the current layout. Asking for one of the user's
// files in the installed layout makes its XDG folder when it is missing, so
// that the write that follows finds it.
QString DataPath(TDataFile file);

// The XDG base folders: the variable when it holds an absolute path, else the
// default under $HOME. Each ends in "/".
QString XdgConfigHome();
QString XdgStateHome();
QString XdgCacheHome();
