#pragma once

#include <QDialog>
#include <optional>

#include "engine/core/Translation.h"

class QListWidget;
class QPushButton;

namespace editor {

// "Convert": the character set the bytes are in and the one they go to.
class ConvertDialog : public QDialog {
  Q_OBJECT

 public:
  ConvertDialog(QWidget* parent, engine::TranslationKind current);

  struct Choice {
    engine::TranslationKind from;
    engine::TranslationKind to;
  };
  // Both sets once OK could be pressed.
  std::optional<Choice> Chosen() const;

 private:
  QListWidget* fromList_;
  QListWidget* toList_;
  QPushButton* okButton_;
};

}  // namespace editor
