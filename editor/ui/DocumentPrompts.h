#pragma once

#include <QObject>
#include <QString>

#include "editor/ui/EditorServices.h"

class QWidget;
namespace engine {
class EditorHexGrid;
}

namespace editor {

// Go to Address, Set Start offset and Convert File of one document window:
// each asks for one value and applies it to the document.
class DocumentPrompts : public QObject {
  Q_OBJECT

 public:
  inline static const QString kInvalidOffset = QStringLiteral("Value is not valid offset.");
  inline static const QString kInvalidNumber = QStringLiteral("Value is not valid number.");

  // The prompts open over dialogParent, which also owns the commands.
  DocumentPrompts(engine::EditorHexGrid& grid, EditorServices services, QWidget* dialogParent);

  void GoToAddress();
  void SetStartOffset();
  void ConvertFile();

 private:
  engine::EditorHexGrid& grid_;
  EditorServices services_;
  QWidget* dialogParent_;
};

}  // namespace editor
