#include "MPDatavisorEx.h"

TMPDatavisorEx::TMPDatavisorEx(QWidget* parent) : TCustomMPDatavisor(parent) {
  SetCreateBackup(true);
}
