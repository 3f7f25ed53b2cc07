#pragma once

#include "MPDatavisor.h"

// The control the editor window creates: backs up the previous file when a
// modified document is saved under its own name.
class TMPDatavisorEx : public TCustomMPDatavisor {
  Q_OBJECT

 public:
  explicit TMPDatavisorEx(QWidget* parent = nullptr);
};
