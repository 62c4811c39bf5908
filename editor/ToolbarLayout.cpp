/*
 * Saves the toolbars' items, shortcuts and places, and the panels' places and sizes, to an INI
 * file and restores them. Save writes the placement twice: as readable keys in one section per
 * toolbar or panel, and as Qt's own state blobs. Load sets the items first, then tries the blobs;
 * when they are refused it rebuilds the places and sizes from the readable keys. Visibility comes
 * from the readable keys in both cases. Object names link the sections and item lines to the
 * widgets, so renaming a widget drops its saved settings.
 */
#include "editor/ToolbarLayout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include "app/PropStorMan.h"
#include "editor/WindowPlacement.h"

namespace {

const QString kItems = QStringLiteral("Items");
const QString kExtraOptions = QStringLiteral("ExtraOptions");
const QString kLayouts = QStringLiteral("Layouts");
const QString kLayoutName = QStringLiteral("LastLayout");
const QString kCount = QStringLiteral("Count");
const QString kSeparatorItem = QStringLiteral("-");
const QString kNoShortcut = QStringLiteral("0");

const QString kVisible = QStringLiteral("Visible");
const QString kDock = QStringLiteral("Dock");
const QString kLastDock = QStringLiteral("LastDock");
const QString kRow = QStringLiteral("Row");
const QString kPosition = QStringLiteral("Position");
const QString kFloating = QStringLiteral("Floating");
const QString kFloatLeft = QStringLiteral("FloatLeft");
const QString kFloatTop = QStringLiteral("FloatTop");
const QString kFloatWidth = QStringLiteral("FloatWidth");
const QString kFloatHeight = QStringLiteral("FloatHeight");
const QString kState = QStringLiteral("State");
const QString kCentreState = QStringLiteral("CentreState");

// More entries than this in "Items" are junk.
constexpr int kMaxItems = 10000;
// Limits stored sizes, and stored coordinates in both directions, since a screen left of or above
// the primary one has negative coordinates.
constexpr int kMaxDockSize = 32000;
// Qt's placement blobs carry this version; another version is not read.
constexpr int kStateVersion = 1;

// For a toolbar named "Main" this gives "LastLayout @ Main". Saving and loading both build the
// section name here, so the two stay in step.
QString LayoutSection(const QString& name) {
    return kLayoutName + QStringLiteral(" @ ") + name;
}

struct TAreaName {
    Qt::DockWidgetArea dockArea;
    Qt::ToolBarArea toolBarArea;
    const char* name;
};

// The order matters twice: the first entry is what NameOf falls back to for an unknown area, and
// LoadToolbarPlaces sorts by the address of these entries.
constexpr TAreaName kAreas[] = {
    {Qt::TopDockWidgetArea, Qt::TopToolBarArea, "Top"},
    {Qt::BottomDockWidgetArea, Qt::BottomToolBarArea, "Bottom"},
    {Qt::LeftDockWidgetArea, Qt::LeftToolBarArea, "Left"},
    {Qt::RightDockWidgetArea, Qt::RightToolBarArea, "Right"},
};

QString NameOf(Qt::ToolBarArea area) {
    for (const TAreaName& a : kAreas) {
        if (a.toolBarArea == area) {
            return QString::fromLatin1(a.name);
        }
    }
    return QString::fromLatin1(kAreas[0].name);
}

QString NameOf(Qt::DockWidgetArea area) {
    for (const TAreaName& a : kAreas) {
        if (a.dockArea == area) {
            return QString::fromLatin1(a.name);
        }
    }
    return QString::fromLatin1(kAreas[0].name);
}

// Returns a pointer into kAreas, or null for a name that is no area, such as "Floating" or an
// empty value. Callers rely on the null to try another key or leave the widget alone.
const TAreaName* AreaNamed(const QString& name) {
    for (const TAreaName& a : kAreas) {
        if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) {
            return &a;
        }
    }
    return nullptr;
}

bool IsVertical(Qt::ToolBarArea area) {
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
}

// The documented names of the docks whose sizes are kept: the window's four
// areas, then the two areas of the central band.
struct TDockSizeKey {
    bool centre;
    Qt::DockWidgetArea area;
    const char* key;
};

constexpr TDockSizeKey kDockSizeKeys[] = {
    {false, Qt::TopDockWidgetArea, "Dock_T1"},  {false, Qt::LeftDockWidgetArea, "Dock_L"},
    {false, Qt::RightDockWidgetArea, "Dock_R"}, {false, Qt::BottomDockWidgetArea, "Dock_B"},
    {true, Qt::TopDockWidgetArea, "Dock_T2"},   {true, Qt::BottomDockWidgetArea, "Dock_B2"},
};

// The direction in which a dock area can be resized: side areas have a width to keep, top and
// bottom areas a height.
Qt::Orientation SizeOrientation(Qt::DockWidgetArea area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Horizontal
                                                                             : Qt::Vertical;
}

// Text that Qt cannot read as a key turns into Key_unknown, and empty text into an empty sequence.
// Both are rejected here, so LoadItems leaves the item's present shortcut in place.
bool ValidKeySequence(const QKeySequence& sequence) {
    if (sequence.isEmpty()) {
        return false;
    }
    for (int i = 0; i < sequence.count(); ++i) {
        if (sequence[i].key() == Qt::Key_unknown) {
            return false;
        }
    }
    return true;
}

}  // namespace

void TCustomizer::Save(TIniFile& ini) const {
    SaveItems(ini);
    // The layout list always holds one entry, "0" with the layout's name. Load looks for that name
    // and ignores the placement sections without it.
    ini.EraseSection(kLayouts);
    ini.SetValue(kLayouts, kCount, QStringLiteral("1"));
    ini.SetValue(kLayouts, QStringLiteral("0"), kLayoutName);
    for (QToolBar* bar : parts_.toolbars) {
        SaveToolbar(ini, bar);
    }
    for (QDockWidget* panel : parts_.panels) {
        SavePanel(ini, panel);
    }
    SaveDockSizes(ini);
}

// Writes one line per item as "toolbar,item,shortcut", numbered from 0. The section is erased
// first, so a shorter list leaves no old lines behind.
void TCustomizer::SaveItems(TIniFile& ini) const {
    ini.EraseSection(kItems);
    int count = 0;
    QStringList lines;
    for (QToolBar* bar : parts_.toolbars) {
        for (QAction* item : bar->actions()) {
            const QString name = item->isSeparator() ? kSeparatorItem : item->objectName();
            // Items are found again by object name, so one without a name could not be matched on
            // loading. Skipping it before the count goes up leaves no gap in the numbering.
            if (name.isEmpty()) {
                continue;
            }
            // "0" records that the item has no shortcut. An empty field would not do, because
            // loading takes it as unreadable and keeps the present shortcut.
            const QString shortcut = item->shortcut().isEmpty()
                                         ? kNoShortcut
                                         : item->shortcut().toString(QKeySequence::PortableText);
            // The shortcut stands last because it may contain commas itself, as in "Ctrl+K,
            // Ctrl+B"; LoadItems splits at the first two commas only.
            lines.append(bar->objectName() + u',' + name + u',' + shortcut);
            ++count;
        }
    }
    ini.SetValue(kItems, kCount, QString::number(count));
    for (int i = 0; i < lines.size(); ++i) {
        ini.SetValue(kItems, QString::number(i), lines[i]);
    }
}

void TCustomizer::SaveToolbar(TIniFile& ini, QToolBar* bar) const {
    const QString section = LayoutSection(bar->objectName());
    // Clears the float keys of an earlier save, which are written again only while the toolbar
    // floats.
    ini.EraseSection(section);
    const Qt::ToolBarArea area = parts_.window->toolBarArea(bar);
    const bool vertical = IsVertical(area);
    // Rows are the distinct lines the area's toolbars stand on, counted from
    // the window's edge inwards.
    QList<int> lines;
    for (QToolBar* other : parts_.toolbars) {
        if (parts_.window->toolBarArea(other) == area && !other->isFloating()) {
            const int line = vertical ? other->x() : other->y();
            if (!lines.contains(line)) {
                lines.append(line);
            }
        }
    }
    std::sort(lines.begin(), lines.end());
    if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea) {
        std::reverse(lines.begin(), lines.end());
    }
    // isHidden tells whether the toolbar itself was hidden; isVisible would also be false whenever
    // the main window is not shown.
    ini.SetValue(section, kVisible, TPropStorMan::FromBool(!bar->isHidden()));
    ini.SetValue(section, kDock, bar->isFloating() ? kFloating : NameOf(area));
    ini.SetValue(section, kLastDock, NameOf(area));
    // A floating toolbar's own coordinate need not be among the lines, as floating ones were left
    // out. indexOf then gives -1, which is stored as row 0.
    ini.SetValue(
        section, kRow,
        QString::number(std::max<qsizetype>(0, lines.indexOf(vertical ? bar->x() : bar->y()))));
    // The position runs along the row: y in a side area, x at the top or bottom.
    ini.SetValue(section, kPosition, QString::number(vertical ? bar->y() : bar->x()));
    if (bar->isFloating()) {
        const QRect g = bar->geometry();
        ini.SetValue(section, kFloatLeft, QString::number(g.left()));
        ini.SetValue(section, kFloatTop, QString::number(g.top()));
        ini.SetValue(section, kFloatWidth, QString::number(g.width()));
        ini.SetValue(section, kFloatHeight, QString::number(g.height()));
    }
}

void TCustomizer::SavePanel(TIniFile& ini, QDockWidget* panel) const {
    const QString section = LayoutSection(panel->objectName());
    ini.EraseSection(section);
    QMainWindow* owner = OwnerOf(panel);
    const Qt::DockWidgetArea area = owner->dockWidgetArea(panel);
    // The row is the number of other shown, docked panels in the same area of the same window that
    // begin further left, or higher up for top and bottom areas. Side panels at x 0 and 200 get
    // rows 0 and 1; panels at the same x share a row.
    int row = 0;
    for (QDockWidget* other : parts_.panels) {
        if (other != panel && OwnerOf(other) == owner && owner->dockWidgetArea(other) == area &&
            !other->isFloating() && !other->isHidden() &&
            (SizeOrientation(area) == Qt::Horizontal ? other->x() < panel->x()
                                                     : other->y() < panel->y())) {
            ++row;
        }
    }
    ini.SetValue(section, kVisible, TPropStorMan::FromBool(!panel->isHidden()));
    ini.SetValue(section, kDock, panel->isFloating() ? kFloating : NameOf(area));
    ini.SetValue(section, kLastDock, NameOf(area));
    ini.SetValue(section, kRow, QString::number(row));
    ini.SetValue(
        section, kPosition,
        QString::number(SizeOrientation(area) == Qt::Horizontal ? panel->y() : panel->x()));
    if (panel->isFloating()) {
        // A floating panel is a window of its own, so this rectangle is in screen coordinates, as
        // LoadPanelPlaces needs it.
        const QRect g = panel->geometry();
        ini.SetValue(section, kFloatLeft, QString::number(g.left()));
        ini.SetValue(section, kFloatTop, QString::number(g.top()));
        ini.SetValue(section, kFloatWidth, QString::number(g.width()));
        ini.SetValue(section, kFloatHeight, QString::number(g.height()));
    }
}

void TCustomizer::SaveDockSizes(TIniFile& ini) const {
    const QString section = LayoutSection(kExtraOptions);
    ini.EraseSection(section);
    for (const TDockSizeKey& dock : kDockSizeKeys) {
        QMainWindow* owner = dock.centre ? parts_.centre : parts_.window;
        // The first shown, docked panel found in an area supplies that area's size. An area
        // without one gets no key, and loading then leaves its size alone.
        for (QDockWidget* panel : parts_.panels) {
            if (OwnerOf(panel) == owner && owner->dockWidgetArea(panel) == dock.area &&
                !panel->isFloating() && !panel->isHidden()) {
                const bool wide = SizeOrientation(dock.area) == Qt::Horizontal;
                ini.SetValue(section, QString::fromLatin1(dock.key),
                             QString::number(wide ? panel->width() : panel->height()));
                break;
            }
        }
    }
    // The blobs are binary, so they are stored as Base64 text. Qt identifies toolbars and docks in
    // them by object name, so those names must be set and unique within each window.
    ini.SetValue(section, kState,
                 QString::fromLatin1(parts_.window->saveState(kStateVersion).toBase64()));
    ini.SetValue(section, kCentreState,
                 QString::fromLatin1(parts_.centre->saveState(kStateVersion).toBase64()));
}

// Items and shortcuts load even when no layout is listed. In the fallback, sizes have to follow
// the places, because LoadDockSizes asks which area each panel now stands in.
void TCustomizer::Load(const TIniFile& ini) const {
    LoadItems(ini);
    bool hasLayout = false;
    const TNameValueList layouts = ini.Section(kLayouts);
    for (const auto& entry : layouts.Entries()) {
        hasLayout = hasLayout || (entry.name != kCount && entry.value == kLayoutName);
    }
    if (hasLayout) {
        // The readable keys say what is shown in any case; where Qt's exact
        // placement cannot be read they also say where, and how large.
        const bool exact = LoadExactPlacement(ini);
        if (!exact) {
            LoadToolbarPlaces(ini);
            LoadPanelPlaces(ini);
        }
        LoadVisibility(ini);
        if (!exact) {
            LoadDockSizes(ini);
        }
    }
}

void TCustomizer::LoadItems(const TIniFile& ini) const {
    const TNameValueList items = ini.Section(kItems);
    // Without a usable count no line is read, and the toolbars keep their items and shortcuts as
    // they are.
    const int count = items.IntValue(kCount, 0, kMaxItems).value_or(0);
    // Holds only toolbars the file names in at least one line; the others are not reordered.
    std::map<QToolBar*, QStringList> listed;
    for (int i = 0; i < count; ++i) {
        const QString line = items.Value(QString::number(i));
        const qsizetype first = line.indexOf(u',');
        // A line with fewer than two commas is skipped. In "Main,Bold,Ctrl+B" the commas at 4 and
        // 9 cut out "Main", "Bold" and "Ctrl+B".
        const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
        if (second < 0) {
            continue;
        }
        const QString barName = line.left(first).trimmed();
        const QString itemName = line.mid(first + 1, second - first - 1).trimmed();
        const QString shortcut = line.mid(second + 1).trimmed();
        const auto bar = std::find_if(parts_.toolbars.begin(), parts_.toolbars.end(),
                                      [&](QToolBar* b) { return b->objectName() == barName; });
        if (bar == parts_.toolbars.end()) {
            continue;
        }
        // The name is noted even if this toolbar has no such item; it then matches nothing when
        // the order is built below.
        listed[*bar].append(itemName);
        if (itemName == kSeparatorItem) {
            continue;
        }
        for (QAction* item : (*bar)->actions()) {
            if (item->objectName() == itemName) {
                const QKeySequence sequence =
                    QKeySequence::fromString(shortcut, QKeySequence::PortableText);
                // This test has to come first, since Qt would read "0" as the digit key and make
                // it the shortcut.
                if (shortcut == kNoShortcut) {
                    item->setShortcut(QKeySequence());
                } else if (ValidKeySequence(sequence)) {
                    item->setShortcut(sequence);
                }
            }
        }
    }
    // Each toolbar takes its own items in the listed order; items the file
    // does not list follow in their present order, and items of other
    // toolbars are never taken over.
    for (const auto& [bar, names] : listed) {
        const QList<QAction*> present = bar->actions();
        QList<QAction*> separators;
        QList<QAction*> rest;
        // Separators are kept apart because they cannot be told from one another by name; they are
        // handed out in their present order.
        for (QAction* item : present) {
            (item->isSeparator() ? separators : rest).append(item);
        }
        QList<QAction*> order;
        for (const QString& name : names) {
            if (name == kSeparatorItem) {
                if (!separators.isEmpty()) {
                    order.append(separators.takeFirst());
                } else {
                    // The file lists more separators than the toolbar has, so a new one is made.
                    // The toolbar is its parent and so owns it.
                    auto* separator = new QAction(bar);
                    separator->setSeparator(true);
                    order.append(separator);
                }
                continue;
            }
            for (qsizetype i = 0; i < rest.size(); ++i) {
                if (rest[i]->objectName() == name) {
                    // Taking the item out of rest means a name listed twice cannot place the same
                    // action twice.
                    order.append(rest.takeAt(i));
                    break;
                }
            }
        }
        // With A, a separator, B and C present and C, A listed, the order becomes C, A, B and the
        // separator is left over.
        order += rest;
        // An equal order means every separator was used again, so there is nothing to rebuild and
        // nothing to delete.
        if (order == present) {
            continue;
        }
        // QToolBar's clear only takes the actions off the bar and does not delete them, so they
        // can be added again straight away.
        bar->clear();
        bar->addActions(order);
        for (QAction* unused : separators) {
            // Leftover separators are on this toolbar no longer. Those it owns are deleted here;
            // one with another parent is left to that parent.
            if (unused->parent() == bar) {
                delete unused;
            }
        }
    }
}

bool TCustomizer::LoadExactPlacement(const TIniFile& ini) const {
    const QString section = LayoutSection(kExtraOptions);
    const QByteArray state = QByteArray::fromBase64(ini.Value(section, kState).toLatin1());
    const QByteArray centre = QByteArray::fromBase64(ini.Value(section, kCentreState).toLatin1());
    // Both blobs are needed; with one missing, neither window is touched and the readable keys
    // take over.
    if (state.isEmpty() || centre.isEmpty()) {
        return false;
    }
    // The central window is tried only after the main window accepted its state. If the central
    // one then fails, the main window has already been changed, and the places loaded from the
    // keys are applied on top of that.
    return parts_.window->restoreState(state, kStateVersion) &&
           parts_.centre->restoreState(centre, kStateVersion);
}

void TCustomizer::LoadToolbarPlaces(const TIniFile& ini) const {
    struct Place {
        QToolBar* bar;
        const TAreaName* area;
        int row;
        int position;
    };
    QList<Place> places;
    for (QToolBar* bar : parts_.toolbars) {
        const TNameValueList set = ini.Section(LayoutSection(bar->objectName()));
        // A toolbar cannot be floated from code; one that floated goes back
        // to the dock it came from.
        const TAreaName* area = AreaNamed(set.Value(kDock).trimmed());
        if (area == nullptr) {
            area = AreaNamed(set.Value(kLastDock).trimmed());
        }
        // Without a known area that the toolbar allows, it is left out of the list and stays where
        // it is.
        if (area == nullptr || !bar->isAreaAllowed(area->toolBarArea)) {
            continue;
        }
        places.append({bar, area, set.IntValue(kRow, 0, kMaxItems).value_or(0),
                       set.IntValue(kPosition, -kMaxDockSize, kMaxDockSize).value_or(0)});
    }
    // addToolBar appends to the end of an area, so the toolbars must be added in area, row and
    // position order. The area pointers all point into kAreas, which makes comparing them well
    // defined. The stable sort keeps toolbars with equal keys in their order in parts_.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.area, a.row, a.position) < std::tie(b.area, b.row, b.position);
    });
    for (qsizetype i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        // A break left from the present layout would otherwise start an unwanted row before this
        // toolbar.
        parts_.window->removeToolBarBreak(place.bar);
        parts_.window->addToolBar(place.area->toolBarArea, place.bar);
        // A break goes in where the row changes within one area. Only the difference counts: rows
        // 0, 0 and 3 give two rows, with no empty ones between.
        if (i > 0 && places[i - 1].area == place.area && places[i - 1].row != place.row) {
            parts_.window->insertToolBarBreak(place.bar);
        }
    }
}

void TCustomizer::LoadPanelPlaces(const TIniFile& ini) const {
    const QList<QRect> screens = [] {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens()) {
            areas.append(screen->availableGeometry());
        }
        return areas;
    }();
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QDockWidget* panel : parts_.panels) {
        const TNameValueList set = ini.Section(LayoutSection(panel->objectName()));
        QMainWindow* owner = OwnerOf(panel);
        const QString dock = set.Value(kDock).trimmed();
        // A panel saved as floating that may not float falls through to the area lookup, where
        // "Floating" names no area, so the panel stays where it is.
        if (dock.compare(kFloating, Qt::CaseInsensitive) == 0 &&
            panel->features().testFlag(QDockWidget::DockWidgetFloatable)) {
            const std::optional<int> left = set.IntValue(kFloatLeft, -kMaxDockSize, kMaxDockSize);
            const std::optional<int> top = set.IntValue(kFloatTop, -kMaxDockSize, kMaxDockSize);
            const std::optional<int> width = set.IntValue(kFloatWidth, 1, kMaxDockSize);
            const std::optional<int> height = set.IntValue(kFloatHeight, 1, kMaxDockSize);
            // Floating comes before the geometry, because the stored rectangle is in screen
            // coordinates and fits only a panel that is already a window. If one of the four
            // numbers is missing, the panel still floats, but none of them is used.
            panel->setFloating(true);
            if (left && top && width && height) {
                panel->setGeometry(
                    FitOnScreens(QRect(*left, *top, *width, *height), screens,
                                 primary != nullptr ? primary->availableGeometry() : QRect()));
            }
            continue;
        }
        const TAreaName* area = AreaNamed(dock);
        if (area != nullptr && panel->isAreaAllowed(area->dockArea)) {
            // The panel is docked again before it moves, and it is added to the window that
            // already holds it, so panels of the central band stay there.
            panel->setFloating(false);
            owner->addDockWidget(area->dockArea, panel);
        }
    }
}

void TCustomizer::LoadDockSizes(const TIniFile& ini) const {
    const TNameValueList set = ini.Section(LayoutSection(kExtraOptions));
    for (const TDockSizeKey& dock : kDockSizeKeys) {
        const std::optional<int> size =
            set.IntValue(QString::fromLatin1(dock.key), 1, kMaxDockSize);
        if (!size) {
            continue;
        }
        QMainWindow* owner = dock.centre ? parts_.centre : parts_.window;
        QList<QDockWidget*> inArea;
        // Hidden panels are included here, unlike when saving, so they take part in the resize as
        // well.
        for (QDockWidget* panel : parts_.panels) {
            if (OwnerOf(panel) == owner && owner->dockWidgetArea(panel) == dock.area &&
                !panel->isFloating()) {
                inArea.append(panel);
            }
        }
        if (!inArea.isEmpty()) {
            // Each panel in the area gets the same size: Dock_L=250 with two panels on the left
            // asks for a width of 250 for both. resizeDocks needs the two lists to be equally
            // long.
            owner->resizeDocks(inArea, QList<int>(inArea.size(), *size),
                               SizeOrientation(dock.area));
        }
    }
}

void TCustomizer::LoadVisibility(const TIniFile& ini) const {
    for (QToolBar* bar : parts_.toolbars) {
        // A missing or unreadable value leaves the toolbar as it is, shown or hidden; the panels
        // below follow the same rule.
        if (const auto visible =
                ini.Section(LayoutSection(bar->objectName())).BoolValue(kVisible)) {
            bar->setVisible(*visible);
        }
    }
    for (QDockWidget* panel : parts_.panels) {
        if (const auto visible =
                ini.Section(LayoutSection(panel->objectName())).BoolValue(kVisible)) {
            panel->setVisible(*visible);
        }
    }
}

// Tells which of the two main windows to ask about a panel, as each knows the areas of its own
// docks only. A panel whose parent is not the central window counts as the main window's.
QMainWindow* TCustomizer::OwnerOf(QDockWidget* panel) const {
    // A floating panel keeps the window that holds it as its parent.
    return panel->parentWidget() == parts_.centre ? parts_.centre : parts_.window;
}
