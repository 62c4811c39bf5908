#pragma once

#include <QImage>
#include <QSize>

// What stands for a picture that cannot be shown (a web address, a missing
// or broken file): a framed box with a torn photo in it, of the size a
// browser gives its own mark, so that the reader sees that something is
// missing there. The preview and the smiles panel show the same one.
inline constexpr QSize kMissingPictureSize{16, 16};

// The mark at zoom percent of its normal size; made on any thread.
QImage MissingPicture(int zoom = 100);
