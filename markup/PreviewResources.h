#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "app/FileStamp.h"

// The resources a document asked for, by type and reference, with the file
// each came from as it was then, and whether its style sheets style each
// element by itself alone.
struct TServedResources {
    QHash<QPair<int, QString>, TFileStamp> stamps;
    bool stylesLocal = true;
};

// How the preview reads the style sheets and pictures its documents refer to,
// for the view on the window's thread and for a document read on another
// thread alike: the file a reference names (HtmlResources.h), read only when
// it is within its size limit, a style sheet as text and a picture decoded,
// both scaled by the page's zoom; and for whatever is not found, the empty
// value of its kind that tells Qt there is none (an invalid value would make
// it read the name from the working folder). Each file is read again only
// when it changed: every full reading of a document asks for all of them.
class TPreviewResources {
public:
    // QPixmap may be made on the window's thread only; the view there gets
    // pictures as pixmaps, a document read on another thread as QImage.
    enum class Pictures { kPixmaps, kImages };

    explicit TPreviewResources(QString programFolder, QStringList collections = {}, int zoom = 100,
                               Pictures pictures = Pictures::kImages);

    const QString& ProgramFolder() const { return programFolder_; }
    // The smile collections whose folders pictures are looked up in, in order.
    void SetCollections(const QStringList& collections) { collections_ = collections; }
    // The page's zoom in percent.
    void SetZoom(int percent) { zoom_ = percent; }
    int Zoom() const { return zoom_; }
    // The same rules for a document read on another thread: pictures as
    // QImage, and none of the files read here.
    TPreviewResources ForAnyThread() const;

    // The resource of that type a reference names, as the document is given
    // it; Missing(type) when there is none. The file it came from is noted in
    // served the first time the reference is asked for, and a style sheet that
    // styles elements by what surrounds them clears served.stylesLocal.
    QVariant Read(int type, const QString& reference, TServedResources& served) const;

    // Whether every resource in served would come from the same file, as it
    // was, if asked for now.
    bool StillServes(const TServedResources& served) const;

    // The file a reference of that type names; empty when there is none.
    QString File(int type, const QString& reference) const;

    // What stands for a resource of that type that is missing: an empty
    // style sheet, the missing-picture mark (MissingPicture.h) at the zoom.
    static QVariant Missing(int type, Pictures pictures, int zoom = 100);

private:
    struct ReadFile {
        TFileStamp stamp;
        QVariant content;  // decoded at the normal size; invalid when it is no picture
    };
    // The file's decoded content; invalid when it is missing, over its
    // limit, unreadable or no picture.
    QVariant Content(int type, const QString& path) const;
    QVariant Decode(int type, const QByteArray& bytes) const;

    QString programFolder_;
    QStringList collections_;
    int zoom_ = 100;
    Pictures pictures_ = Pictures::kImages;
    // By type and path; belongs to the thread that reads with this object.
    mutable QHash<QPair<int, QString>, ReadFile> files_;
};
