#include "editor/ui/AppSettings.h"

#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <set>
#include <string>

#include "editor/core/SettingsSource.h"
#include "engine/core/FileNameCodec.h"

namespace editor {

namespace {

const QString kOrganisation = QStringLiteral("Orvane");
const QString kApplication = QStringLiteral("Datavisor");

std::string Bytes(const QString& name) { return engine::EncodeFileName(name.toStdU16String()); }

// Each problem once per run, however often the settings are opened.
void Report(const std::vector<std::string>& problems) {
  static std::set<std::string> told;
  for (const std::string& problem : problems) {
    if (told.insert(problem).second) std::fprintf(stderr, "datavis: %s.\n", problem.c_str());
  }
}

// Settings of this run only, removed when it ends.
QString SessionFile() {
  static const QTemporaryDir folder;
  // Under a device nothing can be created, so without a folder nothing is written anywhere.
  return (folder.isValid() ? folder.path() : QStringLiteral("/dev/null")) + QLatin1Char('/') + kApplication +
         QStringLiteral(".conf");
}

}  // namespace

QSettings AppSettings() {
  // The files the settings library reads for this scope, the own one first.
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/');
  const QString system = QLibraryInfo::path(QLibraryInfo::SettingsPath) + QLatin1Char('/');
  const QString own = user + kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".conf");
  const SettingsCheck check =
      CheckSettingsFiles(Bytes(own), {Bytes(user + kOrganisation + QStringLiteral(".conf")),
                                      Bytes(system + kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".conf")),
                                      Bytes(system + kOrganisation + QStringLiteral(".conf"))});
  Report(check.problems);
  switch (check.source) {
    case SettingsSource::Defaults: return QSettings(SessionFile(), QSettings::NativeFormat);
    case SettingsSource::OwnFileOnly: return QSettings(own, QSettings::NativeFormat);
    case SettingsSource::Usual: break;
  }
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
}

}  // namespace editor
