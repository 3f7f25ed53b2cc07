#include "shell/ui/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include "editor/ui/AppSettings.h"
#include "shell/ui/FileNameBytes.h"

namespace shell {

RecentFilesMenu::RecentFilesMenu(QMenu* menu, int maxItems, QObject* parent)
    : QObject(parent), menu_(menu), list_(maxItems) {}

void RecentFilesMenu::AddFile(const QString& fileName) {
  list_.AddFile(NameBytes(fileName));
  ShowEntries();
}

void RecentFilesMenu::LoadList() {
  QSettings settings = editor::AppSettings();
  if (settings.status() == QSettings::AccessError) return;
  settings.beginGroup(QString::fromLatin1(kGroup));
  std::vector<shell::StoredValue> values;
  for (const QString& key : settings.childKeys()) {
    values.push_back({key.toStdString(), settings.value(key).toString().toStdString()});
  }
  list_.Load(values);
  ShowEntries();
}

void RecentFilesMenu::SaveList() {
  QSettings settings = editor::AppSettings();
  settings.beginGroup(QString::fromLatin1(kGroup));
  for (const QString& key : settings.childKeys()) {
    if (key.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) != 0) settings.remove(key);
  }
  for (const shell::StoredValue& v : list_.Save()) {
    settings.setValue(QString::fromStdString(v.name), QString::fromStdString(v.text));
  }
}

// The items keep their places at the end of the menu and take the entries' captions in order.
void RecentFilesMenu::ShowEntries() {
  const auto& entries = list_.Entries();
  if (!entries.empty() && !separator_) separator_ = menu_->addSeparator();
  while (items_.size() < static_cast<qsizetype>(entries.size())) {
    QAction* item = menu_->addAction(QString());
    connect(item, &QAction::triggered, this, [this, item] { ItemClicked(item); });
    items_ << item;
  }
  // The item that was clicked may be the one that goes, so it is deleted once its signal is over.
  const auto drop = [this](QAction* action) {
    menu_->removeAction(action);
    action->deleteLater();
  };
  while (items_.size() > static_cast<qsizetype>(entries.size())) drop(items_.takeLast());
  if (entries.empty() && separator_) {
    drop(separator_);
    separator_ = nullptr;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // A "&" in a file name is a letter, not an accelerator.
    QString name = NameText(entries[i].fileName);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    const std::string number = shell::RecentCaption(i, "");
    items_[static_cast<qsizetype>(i)]->setText(QString::fromStdString(number) + name);
  }
}

void RecentFilesMenu::ItemClicked(QAction* item) {
  const auto index = items_.indexOf(item);
  if (index < 0) return;
  list_.Click(static_cast<size_t>(index), [this](const shell::RecentEntry& entry, bool& canDelete) {
    if (OnEntryChosen) OnEntryChosen(NameText(entry.fileName), canDelete);
  });
  ShowEntries();
}

}  // namespace shell
