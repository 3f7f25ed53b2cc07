#pragma once

#include <QObject>
#include <QString>

namespace editor {

class EditorWindow;

// Go to Address, Set Start offset and Convert File of one document window:
// each asks for one value and applies it to the document.
class DocumentPrompts : public QObject {
  Q_OBJECT

 public:
  inline static const QString kInvalidOffset = QStringLiteral("Value is not valid offset.");
  inline static const QString kInvalidNumber = QStringLiteral("Value is not valid number.");

  explicit DocumentPrompts(EditorWindow* editor);

  void GoToAddress();
  void SetStartOffset();
  void ConvertFile();

 private:
  EditorWindow* editor_;
};

}  // namespace editor
