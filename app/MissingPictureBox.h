#pragma once

#include <QImage>
#include <QSize>

// What stands for a picture that cannot be loaded: a white box of size in a
// grey frame with a small torn picture in its middle, so that the reader sees
// that something is there and where. Made on any thread.
QImage MissingPicture(QSize size);
