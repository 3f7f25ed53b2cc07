/*
 * Builds and writes the files that register *.txd with the desktop: a MIME package, a .desktop
 * entry that launches the executable on a file, and a default-handler line in mimeapps.list.
 * DefaultAssociationFolders picks the data and config roots from the environment, falling back
 * under HOME. InstallFileAssociation writes the package and the entry, then reads the existing
 * mimeapps.list, rewrites it through WithDefaultHandler and returns the database refresh commands.
 * Write failures surface as EFCreateError, and a list that exists but cannot be read whole throws
 * EFOpenError.
 */
#include "txdview/core/FileAssociation.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "txdview/core/ByteSource.h"
#include "txdview/core/FileOutput.h"
#include "txdview/core/TxdErrors.h"

namespace txdview {

namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // Only an absolute value counts; an unset, empty or relative variable gives the fallback, so
  // HOME="x" yields "/tmp".
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

// A list that does not exist yet reads as empty. An existing one is read
// whole or not at all (it is written back with our line added), and a pipe
// or device in its place is refused instead of waited on.
std::string ReadText(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  FileSource source(path.string());
  std::string text(static_cast<size_t>(source.Size()), '\0');
  // A short read throws rather than returning part of the list, which would be written back with
  // everything after the cut lost.
  if (source.Read(0, reinterpret_cast<uint8_t*>(text.data()), text.size()) != text.size()) {
    throw EFOpenError("Cannot read file \"" + path.string() + "\".");
  }
  return text;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // The parent folder is made first, so a fresh data or config home still gets its file.
  fs::create_directories(path.parent_path(), ec);
  if (ec) throw EFCreateError("Cannot create folder \"" + path.parent_path().string() + "\". " + ec.message());
  WriteFileBytes(path.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

AssociationFolders DefaultAssociationFolders() {
  const std::string home = EnvOr("HOME", "/tmp");
  return {EnvOr("XDG_DATA_HOME", home + "/.local/share"), EnvOr("XDG_CONFIG_HOME", home + "/.config")};
}

std::string MimePackageXml() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"") +
         kTxdMimeType +
         "\">\n"
         "    <comment>GTA3/VC Texture Archive</comment>\n"
         "    <glob pattern=\"*.txd\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    // First layer: backslash before the characters the Exec rules reserve, and % doubled; "a$b"
    // becomes "a\$b" in quotes here, and "50%" becomes "50%%".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
    if (c == '%') quoted.push_back('%');  // a field code otherwise
    quoted.push_back(c);
  }
  quoted.push_back('"');
  // The Exec value is itself a string value, whose escape character is the backslash too.
  std::string escaped;
  for (const char c : quoted) {
    // Second layer doubles every backslash, so "a\$b" is stored as "a\\$b".
    if (c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

std::string DesktopEntry(const std::string& executablePath) {
  return std::string(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Texpeek\n"
             "Comment=View and export PS2 texture dictionaries\n"
             "Exec=") +
         QuoteExecArgument(executablePath) +
         " %f\n"
         "Icon=texpeek\n"
         "Terminal=false\n"
         "Categories=Graphics;Viewer;\n"
         "MimeType=" +
         kTxdMimeType + ";\n";
}

std::string WithDefaultHandler(const std::string& mimeappsList) {
  const std::string section = "[Default Applications]";
  const std::string key = std::string(kTxdMimeType) + "=";
  const std::string setting = key + kDesktopFileName + ";";

  std::istringstream in(mimeappsList);
  std::ostringstream out;
  std::string line;
  bool inSection = false;
  bool written = false;
  // Lines are copied as read, each ended with "\n". Inside [Default Applications] the first line
  // for the .txd type is replaced by the setting and any later ones are dropped.
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      // The section ended without a line for the type, so the setting goes in just before the next
      // header.
      if (inSection && !written) {
        out << setting << "\n";
        written = true;
      }
      inSection = line == section;
    } else if (inSection && line.rfind(key, 0) == 0) {
      if (!written) out << setting << "\n";
      written = true;
      continue;
    }
    out << line << "\n";
  }
  // Either the section was never seen, so it is appended, or it was the last section and ran to
  // the end of the text.
  if (!written) {
    if (!inSection) out << section << "\n";
    out << setting << "\n";
  }
  return out.str();
}

std::vector<std::vector<std::string>> InstallFileAssociation(const AssociationFolders& folders,
                                                             const std::string& executablePath) {
  const fs::path data(folders.dataHome);
  const fs::path mimeDir = data / "mime";
  const fs::path appsDir = data / "applications";
  const fs::path mimeapps = fs::path(folders.configHome) / "mimeapps.list";
  // The files are written in this order; a failure throws and leaves the earlier ones in place.
  WriteText(mimeDir / "packages" / "texpeek-txd.xml", MimePackageXml());
  WriteText(appsDir / kDesktopFileName, DesktopEntry(executablePath));
  WriteText(mimeapps, WithDefaultHandler(ReadText(mimeapps)));
  // Each inner list is a program followed by its single argument, the folder it refreshes.
  return {{"update-mime-database", mimeDir.string()}, {"update-desktop-database", appsDir.string()}};
}

}  // namespace txdview
