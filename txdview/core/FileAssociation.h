#pragma once

#include <string>
#include <vector>

namespace txdview {

// The desktop's counterpart of a file-type registration: a MIME type for
// *.txd, a .desktop entry that opens such files with this program, and the
// user's default-handler choice.
inline constexpr const char* kTxdMimeType = "application/x-gta-txd";
inline constexpr const char* kDesktopFileName = "texpeek.desktop";

struct AssociationFolders {
  std::string dataHome;    // $XDG_DATA_HOME, default ~/.local/share
  std::string configHome;  // $XDG_CONFIG_HOME, default ~/.config
};

AssociationFolders DefaultAssociationFolders();

std::string MimePackageXml();
std::string DesktopEntry(const std::string& executablePath);
// One Exec argument, quoted and escaped for a .desktop file.
std::string QuoteExecArgument(const std::string& argument);
// mimeapps.list with this program as the default handler of the .txd type;
// every other line is kept.
std::string WithDefaultHandler(const std::string& mimeappsList);

// Writes the three files; throws EFCreateError. Returns the refresh
// commands (program first) worth running when the program exists.
std::vector<std::vector<std::string>> InstallFileAssociation(const AssociationFolders& folders,
                                                             const std::string& executablePath);

}  // namespace txdview
