#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "shell/core/RecentFiles.h"

class QAction;
class QMenu;

namespace shell {

// The recent files at the end of a menu, after a separator, and their stored
// list (group "3.x/wnd_hex_Main/MRUHistory").
class RecentFilesMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kGroup = "3.x/wnd_hex_Main/MRUHistory";

  RecentFilesMenu(QMenu* menu, int maxItems, QObject* parent = nullptr);

  // Called with the clicked entry's file name; the entry moves to the top
  // afterwards unless the handler sets canDelete.
  std::function<void(const QString& fileName, bool& canDelete)> OnEntryChosen;

  void AddFile(const QString& fileName);
  // Missing or unreadable settings leave the list as it is, without a message.
  void LoadList();
  void SaveList();

  const shell::RecentFiles& List() const { return list_; }
  // The entries' items in display order, and the separator before them (null while empty).
  const QList<QAction*>& Items() const { return items_; }
  QAction* Separator() const { return separator_; }

 private:
  void ShowEntries();
  void ItemClicked(QAction* item);

  QMenu* menu_;
  shell::RecentFiles list_;
  QAction* separator_ = nullptr;
  QList<QAction*> items_;
};

}  // namespace shell
