#pragma once

#include <QString>
#include <string>

#include "engine/core/FileNameCodec.h"

namespace shell {

// A file name as the system has it (bytes) and as Qt shows it, both ways
// without loss, also for names that are not valid UTF-8.
inline std::string NameBytes(const QString& name) { return engine::EncodeFileName(name.toStdU16String()); }
inline QString NameText(const std::string& bytes) { return QString::fromStdU16String(engine::DecodeFileName(bytes)); }

}  // namespace shell
