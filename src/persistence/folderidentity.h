#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Which folder a path names at this moment: the device and the index node of
// the folder itself. Two readings of one path that differ mean that another
// folder took the name between them (moved in, made again, or renamed away
// and back). Any thread may call it.
struct TFolderIdentity {
  quint64 Device = 0;
  quint64 Node = 0;
  friend bool operator==(const TFolderIdentity&, const TFolderIdentity&) = default;
};

// The folder Path names: nothing when the path is missing or is no folder.
// Without FollowLink a link is no folder either (a link would lead a watch
// into a folder the user never chose).
std::optional<TFolderIdentity> FolderIdentityOf(const QString& Path, bool FollowLink = false);
