#include "app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function where it is used, so it
// must be used outside any namespace.
void InitAppResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    Q_UNUSED(registered);
}
