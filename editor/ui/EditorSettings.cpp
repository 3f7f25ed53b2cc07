/*
 * Stores and restores a document window's size, the hex grid's display properties, the
 * drag-and-drop option, the notepad's expanded state and the inspector's width in one settings
 * group. One table pairs each grid key with a reader and a setter, so writing and restoring use
 * the same keys in the same order. Restoring passes over keys the store lacks and swallows
 * exceptions a setter throws, so the grid keeps the value it had before. Window sizes under a
 * floor are dropped, and the inspector width is clamped.
 */
#include "editor/ui/EditorSettings.h"

#include <algorithm>

#include <QSettings>
#include <QSplitter>
#include <QWidget>

#include "editor/ui/AppSettings.h"
#include "editor/ui/NotepadPanel.h"
#include "engine/widget/DropController.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

namespace {

// Shared by every document window.
constexpr const char* kGroup = "4.x/Editor";

// Stored values are outside input: each goes through the control's own
// validation, and one it refuses leaves the designed value in force.
template <typename Setter>
void Restore(const QSettings& settings, const char* key, Setter apply) {
  // With the key absent the setter never runs, so the value the constructor set stays in force.
  if (!settings.contains(key)) return;
  // Only std::exception is caught, and the empty handler drops the refused value without any
  // message.
  try {
    apply(settings.value(key));
  } catch (const std::exception&) {
  }
}

// The control's stored properties, in the order they are restored: the
// layout before the character set, which unicode mode refuses.
using Grid = engine::EditorHexGrid;
// Captureless lambdas convert to these plain function pointers, which lets the table be a constant
// array.
struct GridSetting {
  const char* key;
  QVariant (*read)(const Grid&);
  void (*apply)(Grid&, const QVariant&);
};

const GridSetting kGridSettings[] = {
    {"Hexed.BytesPerRow", [](const Grid& h) { return QVariant(h.BytesPerRow()); },
     [](Grid& h, const QVariant& v) { h.SetBytesPerRow(v.toInt()); }},
    {"Hexed.BytesPerColumn", [](const Grid& h) { return QVariant(h.BytesPerColumn()); },
     [](Grid& h, const QVariant& v) { h.SetBytesPerColumn(v.toInt()); }},
    {"Hexed.BytesPerUnit", [](const Grid& h) { return QVariant(h.BytesPerUnit()); },
     [](Grid& h, const QVariant& v) { h.SetBytesPerUnit(v.toInt()); }},
    {"Hexed.BytesPerBlock", [](const Grid& h) { return QVariant(h.BytesPerBlock()); },
     [](Grid& h, const QVariant& v) { h.SetBytesPerBlock(v.toInt()); }},
    {"Hexed.DrawGridLines", [](const Grid& h) { return QVariant(h.DrawGridLines()); },
     [](Grid& h, const QVariant& v) { h.SetDrawGridLines(v.toBool()); }},
    {"Hexed.DrawGutter3D", [](const Grid& h) { return QVariant(h.DrawGutter3D()); },
     [](Grid& h, const QVariant& v) { h.SetDrawGutter3D(v.toBool()); }},
    {"Hexed.OffsetFormat", [](const Grid& h) { return QVariant(QString::fromStdString(h.OffsetFormatText())); },
     [](Grid& h, const QVariant& v) { h.SetOffsetFormat(v.toString().toStdString()); }},
    {"Hexed.RulerNumberBase", [](const Grid& h) { return QVariant(h.RulerNumberBase()); },
     [](Grid& h, const QVariant& v) { h.SetRulerNumberBase(v.toInt()); }},
    {"Hexed.ShowRuler", [](const Grid& h) { return QVariant(h.ShowRuler()); },
     [](Grid& h, const QVariant& v) { h.SetShowRuler(v.toBool()); }},
    {"Hexed.SwapNibbles", [](const Grid& h) { return QVariant(h.SwapNibbles()); },
     [](Grid& h, const QVariant& v) { h.SetSwapNibbles(v.toBool()); }},
    {"Hexed.UnicodeChars", [](const Grid& h) { return QVariant(h.UnicodeChars()); },
     [](Grid& h, const QVariant& v) { h.SetUnicodeChars(v.toBool()); }},
    {"Hexed.UnicodeBigEndian", [](const Grid& h) { return QVariant(h.UnicodeBigEndian()); },
     [](Grid& h, const QVariant& v) { h.SetUnicodeBigEndian(v.toBool()); }},
    {"Hexed.Translation", [](const Grid& h) { return QVariant(static_cast<int>(h.Translation())); },
     [](Grid& h, const QVariant& v) {
       // Only the five offered sets; anything else in the store is ignored.
       const int kind = v.toInt();
       if (kind >= 0 && kind <= 4) h.SetTranslation(static_cast<engine::TranslationKind>(kind));
     }},
};

}  // namespace

void RestoreEditorSettings(const EditorSettingsTargets& targets) {
  QWidget& window = targets.window;
  QSettings settings = AppSettings();
  settings.beginGroup(kGroup);
  Restore(settings, "Width", [&](const QVariant& v) {
    // A stored width under 200 pixels is dropped, and the current height is kept, so Width and
    // Height restore independently of each other.
    if (v.toInt() >= 200) window.resize(v.toInt(), window.height());
  });
  Restore(settings, "Height", [&](const QVariant& v) {
    if (v.toInt() >= 150) window.resize(window.width(), v.toInt());
  });
  // Each entry gets its own Restore call, so one refused value does not stop the entries after it.
  for (const GridSetting& setting : kGridSettings) {
    Restore(settings, setting.key, [&](const QVariant& v) { setting.apply(targets.grid, v); });
  }
  Restore(settings, "Hexed.OleDragDrop", [&](const QVariant& v) { targets.dragDrop.SetOleDragDrop(v.toBool()); });
  Restore(settings, "ToolPanel.Expanded", [&](const QVariant& v) { targets.notepad.SetExpanded(v.toBool()); });
  Restore(settings, "InspectorPanel.Width", [&](const QVariant& v) {
    // The inspector is clamped to 120..800 pixels, and the editor side gets the rest of the window
    // but at least 200. For example, a window 760 wide with 1000 stored gives the sizes {800,
    // 200}.
    const int inspector = std::clamp(v.toInt(), 120, 800);
    targets.splitter.setSizes({inspector, std::max(200, window.width() - inspector)});
  });
}

// Every key is written unconditionally, so whichever window writes last decides what the next
// window restores.
void WriteEditorSettings(const EditorSettingsTargets& targets) {
  const QWidget& window = targets.window;
  QSettings settings = AppSettings();
  settings.beginGroup(kGroup);
  settings.setValue("Left", window.x());
  settings.setValue("Top", window.y());
  settings.setValue("Width", window.width());
  settings.setValue("Height", window.height());
  settings.setValue("PixelsPerInch", window.logicalDpiY());
  // The same table as the restore, so each key is read back with the getter that matches its
  // setter.
  for (const GridSetting& setting : kGridSettings) settings.setValue(setting.key, setting.read(targets.grid));
  settings.setValue("Hexed.OleDragDrop", targets.dragDrop.OleDragDrop());
  settings.setValue("ToolPanel.Expanded", targets.notepad.Expanded());
  // The panel's current width is what the next restore clamps and hands to the splitter.
  settings.setValue("InspectorPanel.Width", targets.inspectorPanel.width());
}

}  // namespace editor
