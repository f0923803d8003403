/*
 * Sorts names into categories by extension, and a folder by the names directly inside it.
 * DetectFolderStyle passes each name from FolderEntryNames to ClassifyFileName and notes which
 * categories occur; files are not opened, so their contents play no part.
 */
#include "explorer/explorerstyle.h"

#include <algorithm>

#include "explorer/explorerpath.h"

namespace {

// Compares exactly, so Extension must come lower-cased and with its dot.
bool OneOf(const QString& Extension, std::initializer_list<const char*> Known) {
  return std::any_of(Known.begin(), Known.end(),
                     [&](const char* Item) { return Extension == QLatin1String(Item); });
}

}  // namespace

TExplorerStyle ClassifyFileName(const QString& Name) {
  const qsizetype dot = Name.lastIndexOf(u'.');
  if (dot < 0) return TExplorerStyle::esNormal;
  // Only the last extension counts: "Photo.PNG" is a picture, "song.wav.txt" is esNormal.
  const QString extension = Name.mid(dot).toLower();
  if (extension == QLatin1String(".object")) return TExplorerStyle::esAlias;
  if (OneOf(extension, {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".webp", ".tga"}))
    return TExplorerStyle::esPicture;
  if (OneOf(extension, {".wav", ".mp3", ".ogg", ".flac", ".aac", ".m4a"})) return TExplorerStyle::esSound;
  return TExplorerStyle::esNormal;
}

TExplorerStyle DetectFolderStyle(const QString& Folder) {
  // Only whether a category occurs matters, not how often.
  bool pictures = false, sounds = false, aliases = false;
  for (const QString& name : FolderEntryNames(NormalFolderPath(Folder))) {
    switch (ClassifyFileName(name)) {
      case TExplorerStyle::esPicture:
        pictures = true;
        break;
      case TExplorerStyle::esSound:
        sounds = true;
        break;
      case TExplorerStyle::esAlias:
        aliases = true;
        break;
      case TExplorerStyle::esNormal:
        break;
    }
  }
  // Pictures and sounds together add up to 2, a folder without either or aliases to 0; both are
  // esNormal. Past this line exactly one flag is set, so the last return may take "no sounds" to
  // mean aliases.
  if (int(pictures) + int(sounds) + int(aliases) != 1) return TExplorerStyle::esNormal;
  if (pictures) return TExplorerStyle::esPicture;
  return sounds ? TExplorerStyle::esSound : TExplorerStyle::esAlias;
}
