// The stored settings shared by every document window (group "4.x/Editor"):
// the last window asked to close sets what the next one starts with.
#include <QSettings>
#include <QSplitter>

#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "engine/widget/EditorHexGrid.h"
#include "editor/ui/NotepadPanel.h"

namespace editor {

namespace {

constexpr const char* kGroup = "4.x/Editor";

QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Datavisor"); }

// Stored values are outside input: each goes through the control's own
// validation, and one it refuses leaves the designed value in force.
template <typename Setter>
void Restore(const QSettings& settings, const char* key, Setter apply) {
  if (!settings.contains(key)) return;
  try {
    apply(settings.value(key));
  } catch (const std::exception&) {
  }
}

}  // namespace

void EditorWindow::RestoreSettings() {
  QSettings settings = Store();
  settings.beginGroup(kGroup);
  engine::EditorHexGrid* h = hexed_;
  Restore(settings, "Width", [&](const QVariant& v) { if (v.toInt() >= 200) resize(v.toInt(), height()); });
  Restore(settings, "Height", [&](const QVariant& v) { if (v.toInt() >= 150) resize(width(), v.toInt()); });
  Restore(settings, "Hexed.BytesPerRow", [&](const QVariant& v) { h->SetBytesPerRow(v.toInt()); });
  Restore(settings, "Hexed.BytesPerColumn", [&](const QVariant& v) { h->SetBytesPerColumn(v.toInt()); });
  Restore(settings, "Hexed.BytesPerUnit", [&](const QVariant& v) { h->SetBytesPerUnit(v.toInt()); });
  Restore(settings, "Hexed.BytesPerBlock", [&](const QVariant& v) { h->SetBytesPerBlock(v.toInt()); });
  Restore(settings, "Hexed.DrawGridLines", [&](const QVariant& v) { h->SetDrawGridLines(v.toBool()); });
  Restore(settings, "Hexed.DrawGutter3D", [&](const QVariant& v) { h->SetDrawGutter3D(v.toBool()); });
  Restore(settings, "Hexed.OffsetFormat", [&](const QVariant& v) { h->SetOffsetFormat(v.toString().toStdString()); });
  Restore(settings, "Hexed.RulerNumberBase", [&](const QVariant& v) { h->SetRulerNumberBase(v.toInt()); });
  Restore(settings, "Hexed.ShowRuler", [&](const QVariant& v) { h->SetShowRuler(v.toBool()); });
  Restore(settings, "Hexed.SwapNibbles", [&](const QVariant& v) { h->SetSwapNibbles(v.toBool()); });
  Restore(settings, "Hexed.UnicodeChars", [&](const QVariant& v) { h->SetUnicodeChars(v.toBool()); });
  Restore(settings, "Hexed.UnicodeBigEndian", [&](const QVariant& v) { h->SetUnicodeBigEndian(v.toBool()); });
  Restore(settings, "ToolPanel.Expanded", [&](const QVariant& v) { toolPanel_->SetExpanded(v.toBool()); });
  Restore(settings, "InspectorPanel.Width", [&](const QVariant& v) {
    const int inspector = std::clamp(v.toInt(), 120, 800);
    splitter_->setSizes({inspector, std::max(200, width() - inspector)});
  });
  menus_->StorageAfterLoadProps();
}

void EditorWindow::WriteSettings() {
  QSettings settings = Store();
  settings.beginGroup(kGroup);
  const engine::EditorHexGrid* h = hexed_;
  settings.setValue("Left", x());
  settings.setValue("Top", y());
  settings.setValue("Width", width());
  settings.setValue("Height", height());
  settings.setValue("PixelsPerInch", logicalDpiY());
  settings.setValue("Hexed.BytesPerBlock", h->BytesPerBlock());
  settings.setValue("Hexed.BytesPerColumn", h->BytesPerColumn());
  settings.setValue("Hexed.BytesPerRow", h->BytesPerRow());
  settings.setValue("Hexed.BytesPerUnit", h->BytesPerUnit());
  settings.setValue("Hexed.DrawGridLines", h->DrawGridLines());
  settings.setValue("Hexed.DrawGutter3D", h->DrawGutter3D());
  settings.setValue("Hexed.OffsetFormat", QString::fromStdString(h->OffsetFormatText()));
  settings.setValue("Hexed.RulerNumberBase", h->RulerNumberBase());
  settings.setValue("Hexed.ShowRuler", h->ShowRuler());
  settings.setValue("Hexed.SwapNibbles", h->SwapNibbles());
  settings.setValue("Hexed.UnicodeBigEndian", h->UnicodeBigEndian());
  settings.setValue("Hexed.UnicodeChars", h->UnicodeChars());
  settings.setValue("ToolPanel.Expanded", toolPanel_->Expanded());
  settings.setValue("InspectorPanel.Width", inspectorPanel_->width());
}

}  // namespace editor
